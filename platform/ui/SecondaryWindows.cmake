# SPDX-License-Identifier: MIT
# The platform pieces of the secondary windows: JPEG decoding through libjpeg, the drawn caption strip
# and captioned frame, the link label, and the link opener. Include from the top-level CMakeLists.txt:
#     include(platform/ui/SecondaryWindows.cmake)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(JPEG REQUIRED)

set(VODUVI_SECONDARY_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(voduvi_ui_secondary STATIC
    ${VODUVI_SECONDARY_DIR}/Bevel.cpp
    ${VODUVI_SECONDARY_DIR}/CaptionedFrame.cpp
    ${VODUVI_SECONDARY_DIR}/CaptionStrip.cpp
    ${VODUVI_SECONDARY_DIR}/JpegImage.cpp
    ${VODUVI_SECONDARY_DIR}/LinkLabel.cpp
    ${VODUVI_SECONDARY_DIR}/Placement.cpp
    ${VODUVI_SECONDARY_DIR}/../os/LinkOpener.cpp
)
target_include_directories(voduvi_ui_secondary PUBLIC ${VODUVI_SECONDARY_DIR} ${VODUVI_SECONDARY_DIR}/../os)
# voduvi_ui comes from platform/ui/CMakeLists.txt: add that directory before including this file.
target_link_libraries(voduvi_ui_secondary PUBLIC voduvi_ui voduvi_core Qt6::Core Qt6::Gui Qt6::Widgets PRIVATE JPEG::JPEG)
