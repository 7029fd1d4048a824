# SPDX-License-Identifier: MIT
# MainWindowBench: the real main window on big texts (see the program's header).
if(NOT VODUVI_GUI)
    return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(MainWindowBench ${CMAKE_CURRENT_LIST_DIR}/MainWindowBench.cpp)
target_include_directories(MainWindowBench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(MainWindowBench PRIVATE voduvi_app Qt6::Test)
