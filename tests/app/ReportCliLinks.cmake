# lumiro-report draws its pages with QtGui alone: neither the widgets nor the
# printer support (which brings the widgets) may be among the libraries it
# needs.
#   cmake -DREPORT_CLI=<lumiro-report> -P ReportCliLinks.cmake
execute_process(COMMAND readelf -d "${REPORT_CLI}" RESULT_VARIABLE rc OUTPUT_VARIABLE needed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed (${rc}): ${err}")
endif()
if(NOT needed MATCHES "libQt6Gui")
  message(FATAL_ERROR "readelf listed no Qt library of lumiro-report:\n${needed}")
endif()
foreach(lib Qt6Widgets Qt6PrintSupport)
  if(needed MATCHES "lib${lib}")
    message(FATAL_ERROR "lumiro-report links lib${lib}")
  endif()
endforeach()
