#include "platform/ui/XcbServerTime.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

std::uint32_t FindServerTimeCounter(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (!sync || !sync->present)
        return 0;
    std::free(xcb_sync_initialize_reply(
        connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
    std::unique_ptr<xcb_sync_list_system_counters_reply_t, decltype(&std::free)> reply(
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr),
        &std::free);
    if (!reply)
        return 0;
    // The entries are read by hand: each one (counter, resolution, name
    // length, name) is padded to four bytes, which the generated iterator
    // of this libxcb does not step over.
    const auto *at = reinterpret_cast<const std::uint8_t *>(reply.get() + 1);
    const std::uint8_t *end = reinterpret_cast<const std::uint8_t *>(reply.get()) + 32 + 4 * std::size_t(reply->length);
    for (std::uint32_t i = 0; i < reply->counters_len && at + 14 <= end; ++i) {
        std::uint32_t counter = 0;
        std::uint16_t length = 0;
        std::memcpy(&counter, at, 4);
        std::memcpy(&length, at + 12, 2);
        if (at + 14 + length > end)
            break;
        if (length == 10 && std::memcmp(at + 14, "SERVERTIME", 10) == 0)
            return counter;
        at += (14 + length + 3) & ~std::size_t(3);
    }
    return 0;
}

std::optional<std::uint64_t> ReadServerTime(xcb_connection_t *connection, std::uint32_t counter)
{
    if (counter == 0)
        return std::nullopt;
    std::unique_ptr<xcb_sync_query_counter_reply_t, decltype(&std::free)> reply(
        xcb_sync_query_counter_reply(connection, xcb_sync_query_counter(connection, counter), nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return (std::uint64_t(std::uint32_t(reply->counter_value.hi)) << 32) | reply->counter_value.lo;
}

} // namespace platform
