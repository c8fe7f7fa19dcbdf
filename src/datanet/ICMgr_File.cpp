/*
 * Turns each analytics call into a small JSON object and passes it to Write, which adds the time
 * and frame and appends it to the file. Init must open the file first; before that, after a failed
 * open, or after Close, events are dropped silently.
 */
#include "datanet/ICMgr_File.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/device/SystemInfo.h"

namespace InformationCollection {

IC_BACKEND(ICMgr_File, "InformationCollection.ICMgr_File");

namespace {
const char* CurrencyName(CurrencyEnum c) {
    switch (c) {
        case CurrencyEnum::USD:
            return "USD";
        case CurrencyEnum::CNY:
            return "CNY";
        case CurrencyEnum::EUR:
            return "EUR";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}
}  // namespace

void ICMgr_File::Init(ICConfigBase&) {
    file_ = platform::SystemInfo::dataFolder() / "events.jsonl";
    // The error code keeps this from throwing; a folder that could not be made shows up as the
    // failed open below.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode keeps the events of earlier runs.
    out_.open(file_, std::ios::app);
    if (!out_)
        XDebug::LogError("cannot open " + file_.string() + " for the analytics events",
                         LogHelper::SYS);
}

void ICMgr_File::Write(nlohmann::ordered_json line) {
    if (!out_.is_open()) return;
    nlohmann::ordered_json head{{"time", platform::Clock::Now().ToString()},
                                {"frame", platform::Time::frameCount()}};
    // Merging into the head keeps time and frame in front: time, frame, event, key. A member of
    // the same name in the line would overwrite the head's.
    head.update(line);
    // One line each, flushed, so a reader following the file sees every event at once.
    out_ << head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
}

void ICMgr_File::SendEvent(const std::string& key) {
    Write({{"event", "SendEvent"}, {"key", key}});
}

void ICMgr_File::SendEvent(const std::string& key, const std::string& value) {
    Write({{"event", "SendEvent"}, {"key", key}, {"value", value}});
}

void ICMgr_File::BuyEvent(const std::string& commodityName, float price,
                          CurrencyEnum currencyEnum) {
    Write({{"event", "BuyEvent"},
           {"commodityName", commodityName},
           {"price", price},
           {"currency", CurrencyName(currencyEnum)}});
}

void ICMgr_File::Close() {
    // Must come before the close, or Write would drop it.
    Write({{"event", "Close"}});
    out_.close();
}

void ICMgr_File::OnApplicationPause(bool pauseStatus) {
    Write({{"event", "Pause"}, {"paused", pauseStatus}});
}

}  // namespace InformationCollection
