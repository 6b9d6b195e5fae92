#pragma once
// One place that knows where the coroutine library lives: libstdc++ and newer libc++ ship
// <coroutine>, the libc++ 14 of the web toolchain only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#else
#error "No coroutine support in this standard library"
#endif
