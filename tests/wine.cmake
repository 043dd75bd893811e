# Windows builds run their tests under Wine: one prefix in the build folder, one wine server for
# the whole run.
# Wine refuses a prefix its user does not own, which is how every folder looks on a mount that
# maps root to another user; such a build keeps its prefix in the temporary folder instead.
execute_process(COMMAND test -O ${CMAKE_BINARY_DIR} RESULT_VARIABLE build_folder_not_ours)
if(build_folder_not_ours)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user_id OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(MD5 build_folder_key ${CMAKE_BINARY_DIR})
  set(wine_prefix /tmp/counterpal-wine-${user_id}-${build_folder_key})
else()
  set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
endif()
set(wine_environment "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all")
set(wine_session sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_session.sh)
add_test(NAME wine_start COMMAND ${wine_session} start ${CMAKE_CROSSCOMPILING_EMULATOR})
add_test(NAME wine_stop COMMAND ${wine_session} stop ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(unit_tests ${e2e_tests} PROPERTIES FIXTURES_REQUIRED wine)
set_property(TEST unit_tests ${e2e_tests} APPEND PROPERTY ENVIRONMENT ${wine_environment})

# counterpal.exe must run on a bare Windows: it may import system DLLs only.
add_test(NAME exe_imports_system_dlls_only
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_imports.sh $<TARGET_FILE:counterpal>)

# What Explorer's Properties show of each .exe, read back through GetFileVersionInfoW.
add_executable(version_info version_info.cc)
target_link_options(version_info PRIVATE -municode)
target_link_libraries(version_info PRIVATE version)
foreach(program counterpal counterpal-extract)
  add_test(NAME ${program}_version_resource COMMAND version_info $<TARGET_FILE:${program}>)
  set_tests_properties(${program}_version_resource PROPERTIES
    FIXTURES_REQUIRED wine ENVIRONMENT "${wine_environment}"
    PASS_REGULAR_EXPRESSION "^counterpal ${PROJECT_VERSION}: ${${program}_DESCRIPTION}")
endforeach()

# What the release zip holds, as a Windows user finds it.
add_test(NAME package_layout
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package_layout PROPERTIES SKIP_RETURN_CODE 77)
