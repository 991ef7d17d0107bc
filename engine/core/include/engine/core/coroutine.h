#pragma once
// The coroutine library names, from <coroutine> or, where the web build's standard library only
// has the older header, from <experimental/coroutine>, under one namespace.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
// That compiler warns at every co_await that the older header is going away; it is all there is.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace yb::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace yb::co
#else
#include <coroutine>
namespace yb::co {
using std::coroutine_handle;
using std::suspend_always;
} // namespace yb::co
#endif
