# One INTERFACE target that every library, executable and test links.
add_library(suite_common INTERFACE)
target_compile_features(suite_common INTERFACE cxx_std_20)
target_compile_options(suite_common INTERFACE -Wall -Wextra)
target_compile_definitions(suite_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
if(SUITE_SANITIZE)
  target_compile_options(suite_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(suite_common INTERFACE -fsanitize=address,undefined)
endif()
