# SPDX-License-Identifier: MIT
# TextViewBench: AnsiTextView against QPlainTextEdit on big texts (see the program's header).
if(NOT VODUVI_GUI)
    return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Core Test)
add_executable(TextViewBench ${CMAKE_CURRENT_LIST_DIR}/TextViewBench.cpp)
target_link_libraries(TextViewBench PRIVATE voduvi_textview Qt6::Test)
