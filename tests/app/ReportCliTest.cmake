# lumiro-report writes the reports that subsystems register by number: the
# condominium list (30, condominiums), the problem documents of the start-up
# checks (102, core), the agenda (1, occurrences) and the bank movements (77,
# banking), on a new
# installation in a temporary folder of its own.
#   cmake -DREPORT_CLI=<lumiro-report> -P ReportCliTest.cmake
set(temp "$ENV{TMPDIR}")
if(NOT temp)
  set(temp /tmp)
endif()
string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 id)
set(WORK "${temp}/lumiro-report-cli-${id}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/Lumiro.ini" "[paths]\ndataFolder=${WORK}/data\nworkstationFolder=${WORK}/ws\n")
set(ENV{LUMIRO_SETTINGS} "${WORK}/Lumiro.ini")
set(ENV{QT_QPA_PLATFORM} "offscreen")
foreach(number 30 102 1)
  set(options "")
  if(number EQUAL 30)
    set(options "states=2,3" "detalhada=1")
  elseif(number EQUAL 1)
    set(options "grupo=U" "datas=0" "estados=5")
  endif()
  execute_process(COMMAND "${REPORT_CLI}" ${number} "${WORK}/r${number}.pdf" ${options}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lumiro-report ${number} failed (${rc}): ${err}")
  endif()
  file(READ "${WORK}/r${number}.pdf" head LIMIT 4 HEX)
  if(NOT head STREQUAL "25504446") # "%PDF"
    message(FATAL_ERROR "lumiro-report ${number} wrote no PDF")
  endif()
endforeach()
foreach(bad "states=9" "estados=2" "detalhada=talvez")
  execute_process(COMMAND "${REPORT_CLI}" 30 "${WORK}/bad.pdf" "${bad}" RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 1 OR EXISTS "${WORK}/bad.pdf")
    message(FATAL_ERROR "${bad} must be refused without writing a file (${rc})")
  endif()
endforeach()
# The bank movements (77, banking) are built from the databases too: with no
# account given there is nothing to report, refused without a file.
execute_process(COMMAND "${REPORT_CLI}" 77 "${WORK}/r77.pdf" RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 1 OR EXISTS "${WORK}/r77.pdf")
  message(FATAL_ERROR "report 77 without an account must be refused without writing a file (${rc})")
endif()
# The printouts of an assembly (7 and 87, correspondence) are registered:
# an assembly the database lacks is refused without a file.
foreach(number 7 87)
  execute_process(COMMAND "${REPORT_CLI}" ${number} "${WORK}/a${number}.pdf" "condominio=C1" "assembleia=1"
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 1 OR EXISTS "${WORK}/a${number}.pdf")
    message(FATAL_ERROR "report ${number} of a missing assembly must be refused without writing a file (${rc})")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
