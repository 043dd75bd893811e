// Colour arithmetic written here from the published formulas, to check the page's against: OKLab
// with its author's matrices, and deuteranopia by Machado, Oliveira and Fernandes (2009).

export const hex = (rgb) => "#" + rgb.map((v) => v.toString(16).padStart(2, "0")).join("");

const linear = (v) => {
  const c = v / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
};
const encoded = (x) => {
  const c = Math.min(Math.max(x, 0), 1);
  return Math.round(255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055));
};

// OKLab, with its author's matrices.
export function oklab(rgb) {
  const [r, g, b] = rgb.map(linear);
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return [0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
    1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
    0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s];
}
export const distance = (first, second) => Math.hypot(...oklab(first).map((v, i) => v - oklab(second)[i]));
export const lightness = (rgb) => oklab(rgb)[0];

// Machado, Oliveira and Fernandes (2009), deuteranopia at severity 1.0, on linear sRGB.
const DEUTERANOPIA = [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
  [-0.011820, 0.042940, 0.968881]];
export function deuteranope(rgb) {
  const lin = rgb.map(linear);
  return DEUTERANOPIA.map((matrixRow) => encoded(matrixRow.reduce((sum, w, i) => sum + w * lin[i], 0)));
}
