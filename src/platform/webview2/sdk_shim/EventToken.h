// WebView2.h includes "EventToken.h"; mingw-w64 has the same header under a lower-case name.
#pragma once
#include <eventtoken.h>
