# One library per folder, and its tests.
#
#   ardentix_subsystem(<folder>
#       [DEPS <libraries the folder's sources include>...]
#       [EXCLUDE <file stems kept out of the library, e.g. main>...]
#       [TEST_DEPS <further libraries of the tests>...]
#       [TEST_DEFINITIONS <compile definitions of the tests>...]
#       [PCH <heavy headers of the folder, precompiled for its library and its tests>...]
#       [QT_TESTS])
#
# The folder's *.cpp files, but for *_test.cpp and the excluded stems, form the static library
# <folder>. Its *_test.cpp files form one GoogleTest program <folder>_tests whose tests CTest
# discovers; with QT_TESTS each test file is instead a QTest program of its own, run on the
# offscreen platform. Test programs precompile the test framework's header.
function(ardentix_subsystem name)
    cmake_parse_arguments(ARG "QT_TESTS" "" "DEPS;EXCLUDE;TEST_DEPS;TEST_DEFINITIONS;PCH" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/${name})
    file(GLOB all_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(lib_sources "")
    set(test_sources "")
    foreach(source IN LISTS all_sources)
        get_filename_component(stem ${source} NAME_WE)
        if(stem MATCHES "_test$")
            list(APPEND test_sources ${source})
        elseif(NOT stem IN_LIST ARG_EXCLUDE)
            list(APPEND lib_sources ${source})
        endif()
    endforeach()
    if(NOT lib_sources)
        set(lib_sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${lib_sources} "// ${name} has no sources yet\n")
    endif()
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    endif()

    if(NOT test_sources)
        return()
    endif()
    if(ARG_QT_TESTS)
        foreach(test_source IN LISTS test_sources)
            get_filename_component(stem ${test_source} NAME_WE)
            set(test_target ${name}_${stem})
            add_executable(${test_target} ${test_source})
            target_link_libraries(${test_target} PRIVATE ${name} ${ARG_TEST_DEPS})
            target_compile_definitions(${test_target} PRIVATE ${ARG_TEST_DEFINITIONS})
            add_test(NAME ${test_target} COMMAND ${test_target})
            set_tests_properties(${test_target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                                           TIMEOUT 120)
        endforeach()
        return()
    endif()
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} testsupport GTest::gtest
                                                GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE ${ARG_TEST_DEFINITIONS})
    target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h> ${ARG_PCH})
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
endfunction()
