#include "drivers/qt/auto_repeat.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

namespace drivers::qt {

AutoRepeat ask_for_detectable_auto_repeat() {
    // Qt offers the X11 interface on other platforms too, with no connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
    if (connection == nullptr) {
        return AutoRepeat::kPressesOnly;
    }
    // Qt's keyboard handling has already enabled XKB on its connection when
    // the server has it; without it, no flag can be asked for.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (xkb == nullptr || xkb->present == 0) {
        return AutoRepeat::kReleasePressPairs;
    }
    constexpr std::uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie = xcb_xkb_per_client_flags(
        connection, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable, 0, 0, 0);
    const std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(&std::free)> reply{
        xcb_xkb_per_client_flags_reply(connection, cookie, nullptr), std::free};
    const bool granted = reply != nullptr && (reply->value & kDetectable) != 0;
    return granted ? AutoRepeat::kPressesOnly : AutoRepeat::kReleasePressPairs;
}

} // namespace drivers::qt
