# Writes the version the programs print, run at every build: the version
# alone for a release (the commit of the tag v<version>, unmodified, or a
# source archive with no .git), else the version and the commit it was built
# from, so that a build of work in progress never passes for the release.
#
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P release_state.cmake
set(text "${VERSION}")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(git git)
  set(state "")
  if(git)
    execute_process(COMMAND "${git}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE no_commit ERROR_QUIET)
    execute_process(COMMAND "${git}" -C "${SOURCE_DIR}" tag --points-at HEAD --list "v${VERSION}"
                    OUTPUT_VARIABLE tag OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND "${git}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE no_status ERROR_QUIET)
    if(no_commit OR no_status)
      set(state " (built from a checkout git could not read: not a release)")
    elseif(NOT tag STREQUAL "v${VERSION}")
      set(state " (not a release: built from commit ${commit})")
    endif()
    if(changes AND NOT no_status)
      set(state " (not a release: built from commit ${commit}, changed)")
    endif()
  else()
    set(state " (built from a checkout without git: not known to be a release)")
  endif()
  string(APPEND text "${state}")
endif()
set(header "// Written at build time: the version that --version prints.\n#define COLORS_VERSION \"${text}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
