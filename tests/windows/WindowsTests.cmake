# The test suite in the Windows tree: the same tests, run under Wine when cross-built, except the
# tests of Linux-only behaviour listed below with their reasons.

# cpp-httplib as one header (Debian's package splits it into a library built for Linux): the
# prerequisites copy the whole header from its source into their prefix.
find_file(VELMAR_WINDOWS_HTTPLIB_HEADER httplib.h PATHS ${VELMAR_WINDOWS_PREFIX} PATH_SUFFIXES include
          NO_DEFAULT_PATH REQUIRED)
get_filename_component(velmar_httplib_dir ${VELMAR_WINDOWS_HTTPLIB_HEADER} DIRECTORY)
add_library(velmar_httplib INTERFACE)
target_include_directories(velmar_httplib SYSTEM INTERFACE ${velmar_httplib_dir})
target_compile_definitions(velmar_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
target_link_libraries(velmar_httplib INTERFACE ws2_32 crypt32 cryptui)
add_library(PkgConfig::HTTPLIB ALIAS velmar_httplib)

# OpenSSL (static, built with the prerequisites) only for the https form of the test server.
set(OPENSSL_USE_STATIC_LIBS TRUE)
find_package(OpenSSL REQUIRED)
set_property(TARGET OpenSSL::Crypto APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32)

# Starting Wine and a Qt program in it takes seconds, and more on a busy machine: each test
# binary is one ctest test that runs all its cases (less the ones below) in one process.
set(VELMAR_TEST_WHOLE_BINARIES ON)

# Whole folders that test Linux-only things.
set(VELMAR_TEST_DIRS_EXCLUDED
  install   # the Debian package and the Linux install tree
  publish   # velmar-publish, the firm's publishing tool, built and run on Linux
  settings  # the build's checks of its settings run in CMake on the build machine, the same for both trees
  arrows    # the include check reads the sources on the build machine, the same for both trees
)

# Single tests of Linux-only behaviour: gtest name patterns, each followed by its reason (no
# semicolon in a reason: it would split the list).
set(velmar_windows_excluded
  "TempFiles.CreatedBesideTheDestinationOwnerOnlyAndNew"
      "file modes: on Windows the data folder's files take the profile's access list"
  "TempFiles.StaleOnesAreRemovedAndNothingElse"
      "symbolic links need a privilege on Windows: the locking is the same"
  "ReadIni.AFileIsReadAgainWhenItsSizeOrTimeChanges"
      "the index kept per file is our reader's: on Windows the platform's reader keeps its own"
  "ReadIni.OnlyTheStartOfAVeryLargeFileIsReadAndStaysUtf8"
      "the cut at 4 MiB is our reader's: the platform's reads the whole file"
  "ReadIni.APipeReadsEmptyWithoutWaitingForAWriter"
      "no named pipes among the files on Windows"
  "DownloadTest.TheBodyIsWrittenToAnOwnerOnlyFileOfOurOwnName"
      "file modes: on Windows the data folder's files take the profile's access list"
  "Files.CreateFolderIsOneLevelAndOwnerOnly"
      "folder modes: on Windows a new folder takes the profile's access list"
  "StartupTest.MissingPerUserFolderIsMadeOwnerOnly"
      "the XDG data home and its modes are the Linux desktop's"
  "StartupTest.DataFolderIsMadeOwnerOnlyAndClearedOfStaleTemporaries"
      "folder modes: on Windows the data folder takes the profile's access list"
  "Environment.AppDataFoldersFallBackToTheXdgDataHome"
      "the XDG data home is the Linux desktop's"
  "Shell.AnOpenedProgramStartsAsItWasWhenOpened"
      "programs started from an open descriptor (ELF files, scripts) are Linux's: Windows starts by name"
  "FetchAndOpenTest.ProgramsStartAndOtherFilesGoToTheDesktop"
      "ELF programs and scripts started directly, and file modes, are Linux's"
  "SampleSiteTest.*"
      "the sample site's tools are shell scripts"
  "ReadFileVersionTest.ADamagedResourceShowsItsMessageAndGivesTheEmptyRecord"
      "which damaged resources the platform's version functions refuse is the platform's choice (Wine reads both of these)"
  "ReadFileVersionTest.ResourceInSeveralLanguagesIsReadInTheUsersLanguage"
      "the platform picks the language from the user's own settings: the language passed in is our reader's"
  "CommandLineTest.HelpAndVersionAnswerWithoutADisplay"
      "a Windows program of the window subsystem has no console to answer on"
)
set(velmar_filter)
set(velmar_reasons)
list(LENGTH velmar_windows_excluded velmar_count)
math(EXPR velmar_last "${velmar_count} - 1")
foreach(i RANGE 0 ${velmar_last} 2)
  list(GET velmar_windows_excluded ${i} pattern)
  list(APPEND velmar_filter ${pattern})
endforeach()
list(JOIN velmar_filter ":" velmar_filter)
set(VELMAR_TEST_FILTER_OPTION "--gtest_filter=-${velmar_filter}")

# Glyph pixels: the tests draw with the very font files that the Linux desktop resolves Arial,
# Arial Narrow and Times New Roman to (Debian's Liberation faces), loaded by the test program.
file(GLOB velmar_liberation_fonts /usr/share/fonts/truetype/liberation/*.ttf)
if(NOT velmar_liberation_fonts)
  message(FATAL_ERROR "the Liberation fonts (Debian's fonts-liberation) are needed by the Windows tests")
endif()
# DejaVu Sans too: the layout tests use it as the face that has ligatures.
set(VELMAR_DEJAVU_SANS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${VELMAR_DEJAVU_SANS})
  message(FATAL_ERROR "DejaVu Sans (Debian's fonts-dejavu-core) is needed by the Windows tests")
endif()
set(VELMAR_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/test-fonts)
file(COPY ${velmar_liberation_fonts} ${VELMAR_DEJAVU_SANS} DESTINATION ${VELMAR_TEST_FONT_DIR})
