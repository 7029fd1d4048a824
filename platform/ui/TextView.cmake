# SPDX-License-Identifier: MIT
# voduvi_textview: the byte-string text field under the text fields of the windows.
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Core)

add_library(voduvi_textview STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AnsiTextView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnsiTextView.h
    ${CMAKE_CURRENT_LIST_DIR}/AnsiTextViewInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BigBuffers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteCharMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteEditBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ByteMimeData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WrapLayout.cpp
)
set_target_properties(voduvi_textview PROPERTIES AUTOMOC ON)
target_include_directories(voduvi_textview PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(voduvi_textview PUBLIC voduvi_core Qt6::Widgets Qt6::Gui Qt6::Core)
