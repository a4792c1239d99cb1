# Writes the header of named text ids from the text table:
#   cmake -DTEXTS=resources/texts/texts.tsv -DOUTPUT=<dir>/core/TextIds.h -P cmake/TextIds.cmake
# Every Portuguese id (10002 up to the Spanish offset, 20000) becomes `inline constexpr int <Name> = <id>;`
# in namespace lumiro::txt. The name is the text folded to ASCII, its words in
# CamelCase, at most six words and 40 characters; an accelerator "&" is
# dropped, any other character but a letter or digit separates words, and a
# leading digit is prefixed with "N". Ids whose texts give the same name all get "_<id>" appended, so a
# name never depends on the order of the file.
cmake_minimum_required(VERSION 3.25)

if(NOT TEXTS OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DTEXTS=<texts.tsv> -DOUTPUT=<TextIds.h> -P TextIds.cmake")
endif()

set(max_words 6)
set(max_length 40)

# Accented letters of the Latin-1 range and their ASCII letters (the list is
# flat: letter, replacement, letter, ...); any other character that is not an
# ASCII letter or digit separates words.
set(fold_pairs
  "À;A" "Á;A" "Â;A" "Ã;A" "Ä;A" "Å;A" "Ç;C" "È;E" "É;E" "Ê;E" "Ë;E" "Ì;I" "Í;I" "Î;I" "Ï;I"
  "Ñ;N" "Ò;O" "Ó;O" "Ô;O" "Õ;O" "Ö;O" "Ø;O" "Ù;U" "Ú;U" "Û;U" "Ü;U" "Ý;Y" "Æ;AE" "Œ;OE"
  "à;a" "á;a" "â;a" "ã;a" "ä;a" "å;a" "ç;c" "è;e" "é;e" "ê;e" "ë;e" "ì;i" "í;i" "î;i" "ï;i"
  "ñ;n" "ò;o" "ó;o" "ô;o" "õ;o" "ö;o" "ø;o" "ù;u" "ú;u" "û;u" "ü;u" "ý;y" "ÿ;y" "æ;ae" "œ;oe" "ß;ss")

function(fold_to_ascii text out)
  set(i 0)
  list(LENGTH fold_pairs n)
  while(i LESS n)
    list(GET fold_pairs ${i} from)
    math(EXPR j "${i} + 1")
    list(GET fold_pairs ${j} to)
    string(REPLACE "${from}" "${to}" text "${text}")
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The name of a text already folded to ASCII.
function(text_name folded out)
  # "&" marks a menu accelerator inside a word ("Co&ntactos"): not a break.
  string(REPLACE "&" "" folded "${folded}")
  string(REGEX REPLACE "[^A-Za-z0-9]+" " " folded "${folded}")
  string(STRIP "${folded}" folded)
  set(name "")
  set(words 0)
  if(NOT folded STREQUAL "")
    string(REPLACE " " ";" word_list "${folded}")
    foreach(word IN LISTS word_list)
      string(SUBSTRING "${word}" 0 1 first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      set(candidate "${name}${first}${rest}")
      string(LENGTH "${candidate}" length)
      if(words GREATER_EQUAL max_words OR (words GREATER 0 AND length GREATER max_length))
        break()
      endif()
      set(name "${candidate}")
      math(EXPR words "${words} + 1")
    endforeach()
    string(SUBSTRING "${name}" 0 ${max_length} name)
  endif()
  if(name STREQUAL "")
    set(name "Text")
  elseif(name MATCHES "^[0-9]")
    set(name "N${name}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Read the file as lines; list separators and brackets in texts are hidden
# first so that each line stays one list element.
file(READ "${TEXTS}" content ENCODING UTF-8)
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "@SEMICOLON@" content "${content}")
string(REPLACE "[" "@OPEN@" content "${content}")
string(REPLACE "]" "@CLOSE@" content "${content}")
string(REPLACE "\\" "@BACKSLASH@" content "${content}")
fold_to_ascii("${content}" folded_content)
string(REPLACE "\n" ";" lines "${content}")
string(REPLACE "\n" ";" folded_lines "${folded_content}")

set(ids "")
foreach(line folded IN ZIP_LISTS lines folded_lines)
  if(NOT line MATCHES "^([0-9]+)\t(.*)$")
    continue()
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(raw "${CMAKE_MATCH_2}")
  if(id LESS 10002 OR id GREATER_EQUAL 20000)
    continue()
  endif()
  string(REPLACE "@SEMICOLON@" ";" raw "${raw}")
  string(REPLACE "@OPEN@" "[" raw "${raw}")
  string(REPLACE "@CLOSE@" "]" raw "${raw}")
  string(REPLACE "@BACKSLASH@" "\\" raw "${raw}")
  # Placeholders and escapes of the table ("\n", "\t") break words in a name.
  string(REGEX REPLACE "^[0-9]+\t" "" folded "${folded}")
  string(REPLACE "@BACKSLASH@@BACKSLASH@" " " folded "${folded}")
  string(REGEX REPLACE "@BACKSLASH@[a-z]" " " folded "${folded}")
  string(REGEX REPLACE "@[A-Z]+@" " " folded "${folded}")
  text_name("${folded}" name)
  list(APPEND ids ${id})
  set(name_of_${id} "${name}")
  set(text_of_${id} "${raw}")
  list(APPEND ids_named_${name} ${id})
endforeach()

set(body "")
foreach(id IN LISTS ids)
  set(name "${name_of_${id}}")
  list(LENGTH ids_named_${name} count)
  if(count GREATER 1)
    set(name "${name}_${id}")
  endif()
  # Quoted, the comment never ends in a backslash that would join the next line.
  string(APPEND body "inline constexpr int ${name} = ${id}; // \"${text_of_${id}}\"\n")
endforeach()

set(header "// Generated from resources/texts/texts.tsv by cmake/TextIds.cmake: do not edit.
#pragma once

// The Portuguese text ids by name; the Spanish twin of a text is its id plus
// the language offset (kSpanishOffset).
namespace lumiro::txt {

${body}
} // namespace lumiro::txt
")

file(WRITE "${OUTPUT}.tmp" "${header}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
