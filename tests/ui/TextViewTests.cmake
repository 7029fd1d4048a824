# SPDX-License-Identifier: MIT
# Tests of the byte-string text field (voduvi_textview). Widget tests run offscreen.
if(NOT VODUVI_GUI)
    return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Core Test)

add_executable(textview_unit_tests
    ${CMAKE_CURRENT_LIST_DIR}/ByteCharMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteEditBufferTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WrapLayoutTest.cpp
)
target_link_libraries(textview_unit_tests PRIVATE voduvi_textview GTest::gtest_main)
gtest_discover_tests(textview_unit_tests DISCOVERY_TIMEOUT 60)

add_executable(textview_widget_tests ${CMAKE_CURRENT_LIST_DIR}/AnsiTextViewTest.cpp)
set_target_properties(textview_widget_tests PROPERTIES AUTOMOC ON)
target_link_libraries(textview_widget_tests PRIVATE voduvi_textview Qt6::Test)
add_test(NAME AnsiTextView COMMAND textview_widget_tests)
set_tests_properties(AnsiTextView PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
