# Renders one user guide from its HTML source into an A4 PDF with a table of contents, page
# numbers and a bookmark per chapter. Run by the build:
#
#   cmake -D SOURCE=data/guide/en.html -D STYLE=data/guide/guide.css -D WORK=build/guide
#         -D OUTPUT=build/bin/en.pdf -D WEASYPRINT=/usr/bin/weasyprint
#         -D "FONTS=Liberation Sans" -P render_guide.cmake
#
# The source and its style sheet are copied into WORK, beside the pictures they name
# (WORK/en/page1.png, WORK/art/logo.png, ...). It fails, and writes no guide, when a font
# the guide is set in is not installed, when a picture it names is missing, or when the
# renderer reports anything: a guide with holes or in a stand-in font is never written.
cmake_minimum_required(VERSION 3.20)

foreach(variable SOURCE STYLE WORK OUTPUT WEASYPRINT FONTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "render_guide.cmake: ${variable} is not set")
  endif()
endforeach()
foreach(path SOURCE STYLE WORK OUTPUT)
  get_filename_component(${path} "${${path}}" ABSOLUTE)
endforeach()
get_filename_component(name ${SOURCE} NAME)

# The fonts: the renderer would silently take another one.
find_program(FC_LIST fc-list)
if(NOT FC_LIST)
  message(FATAL_ERROR "User guide ${name}: fc-list (Debian package fontconfig) is missing, "
                      "so the fonts of the guide cannot be checked. Run scripts/setup.sh.")
endif()
foreach(font IN LISTS FONTS)
  execute_process(COMMAND ${FC_LIST} ":family=${font}" family OUTPUT_VARIABLE found
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR found STREQUAL "")
    message(FATAL_ERROR "User guide ${name}: the font \"${font}\" is not installed "
                        "(Debian packages fonts-liberation and fonts-wqy-zenhei; run "
                        "scripts/setup.sh). No guide is written without it.")
  endif()
endforeach()

# The pictures the source names, relative to WORK.
file(READ ${SOURCE} html)
string(REGEX MATCHALL "<img[^>]* src=\"[^\"]+\"" images "${html}")
set(missing)
foreach(image IN LISTS images)
  string(REGEX REPLACE ".* src=\"([^\"]+)\"" "\\1" picture "${image}")
  if(NOT EXISTS ${WORK}/${picture} OR IS_DIRECTORY ${WORK}/${picture})
    list(APPEND missing ${picture})
  else()
    file(SIZE ${WORK}/${picture} size)
    if(size EQUAL 0)
      list(APPEND missing ${picture})
    endif()
  endif()
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "User guide ${name}: pictures missing in ${WORK}: ${missing}. "
                      "They are made by juv-screenshots and juv-guide-artwork; "
                      "no guide is written without them.")
endif()

file(COPY ${SOURCE} ${STYLE} DESTINATION ${WORK})
# Written under a temporary name first, so that a failed run leaves no half document.
set(part ${OUTPUT}.part)
file(REMOVE ${part})
execute_process(
  COMMAND ${WEASYPRINT} --encoding utf-8 ${WORK}/${name} ${part}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT EXISTS ${part})
  file(REMOVE ${part})
  message(FATAL_ERROR "User guide ${name}: weasyprint failed (status ${status}):\n"
                      "${output}${errors}")
endif()
file(RENAME ${part} ${OUTPUT})
