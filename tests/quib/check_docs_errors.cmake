# quib_docs given what is not a manifest, or a setting that is not a date:
# each ends with status 1 and one clear line on standard error, nothing on
# standard output. The reads run under a limit of 256 MiB of address space
# (with PRLIMIT, util-linux's prlimit; none under a sanitizer, whose shadow
# memory no such limit allows): a file of any size, /dev/zero included, is
# read only up to the manifest's bound. Under a limit of 16 MiB, twice what
# quib_docs needs to start, reading a document within the bounds runs out of
# memory, which quib_docs reports as such.
# Variables: QUIB_DOCS, PRLIMIT, WORK.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(limit "")
if(PRLIMIT)
  set(limit "${PRLIMIT}" --as=268435456)
endif()

# Runs quib_docs with ARGN; its standard error must be `expected`.
function(expect_error expected)
  execute_process(COMMAND ${limit} "${QUIB_DOCS}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL "${expected}")
    message(FATAL_ERROR "quib_docs ${ARGN}: status ${status}, standard output:\n${out}\n"
      "standard error:\n${err}\nexpected status 1, nothing on standard output and:\n"
      "${expected}")
  endif()
endfunction()

set(bound 4194304)
set(too_large "larger than ${bound} bytes, the most a manifest may hold\n")
expect_error("quib_docs: cannot read /dev/zero: ${too_large}" --check /dev/zero)

# 100 MB of small numbers: as many as the bound and more are written, the
# rest of the file is a hole (quib_docs never reads that far); and a
# bound's worth of them.
string(REPEAT "0," 524288 mebibyte)
string(REPEAT "${mebibyte}" 3 numbers)
file(WRITE "${WORK}/numbers.json" "[${numbers}${numbers}")
execute_process(COMMAND truncate -s 100M "${WORK}/numbers.json" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "truncate -s 100M failed (${status})")
endif()
expect_error("quib_docs: cannot read ${WORK}/numbers.json: ${too_large}"
  --check "${WORK}/numbers.json")
file(WRITE "${WORK}/numbers.json" "[${numbers}0]")
set(not_a_manifest "is no manifest this program can read: not a manifest:")
expect_error("quib_docs: ${WORK}/numbers.json ${not_a_manifest} more than 131072 values at byte \
262143\n" --check "${WORK}/numbers.json")
file(REMOVE "${WORK}/numbers.json")

if(PRLIMIT)
  string(REPEAT "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"," 120000 texts)
  file(WRITE "${WORK}/texts.json" "[${texts}\"x\"]")
  set(limit "${PRLIMIT}" --as=16777216)
  expect_error("quib_docs: out of memory\n" --check "${WORK}/texts.json")
  set(limit "${PRLIMIT}" --as=268435456)
  file(REMOVE "${WORK}/texts.json")
endif()

expect_error("quib_docs: cannot read ${WORK}: Is a directory\n" --check "${WORK}")
expect_error("quib_docs: cannot read ${WORK}/none.json: No such file or directory\n"
  --check "${WORK}/none.json")
file(WRITE "${WORK}/twice.json" "{\"manifest_version\": 1, \"manifest_version\": 1}")
expect_error("quib_docs: ${WORK}/twice.json ${not_a_manifest} a member name that the object \
already has at byte 24\n" --check "${WORK}/twice.json")

set(ENV{SOURCE_DATE_EPOCH} "yesterday")
expect_error("quib_docs: SOURCE_DATE_EPOCH is \"yesterday\", not a number of seconds since \
1970 up to the year 9999\n" --write "${WORK}/files")
set(ENV{SOURCE_DATE_EPOCH} 86400)
execute_process(COMMAND "${QUIB_DOCS}" --write "${WORK}/files" RESULT_VARIABLE status)
file(STRINGS "${WORK}/files/quib.1" title REGEX "^\\.TH ")
if(NOT status EQUAL 0 OR NOT title MATCHES "\"1970-01-02\"")
  message(FATAL_ERROR "quib_docs --write with SOURCE_DATE_EPOCH=86400: status ${status}, "
    "title line: ${title}")
endif()
