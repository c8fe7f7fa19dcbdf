/*
 * Turns records into posts to the statistics service and routes the answers to listeners. Send and
 * Quest both go through Prepare, which serialises the record, builds the URL and applies
 * g_SendByteMap to the body; only Quest passes a callback. OnDataCallBack applies g_RecvByteMap to
 * the answer, reads an identifier from its first four bytes and calls the listener registered
 * under that number.
 */
#include "datanet/NetMgr.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/common/ByteMap.h"

namespace Korvo::DataNet {

using LumBasic::Common::ByteMap;

namespace {

// The tables are read once, on first use, and are read-only afterwards. Without them the
// service could not read a single body, so the client stays silent instead.
bool LoadTables() {
    // The static keeps a failed load too, so the error is logged once and later calls return false
    // without trying again.
    static const bool loaded = [] {
        std::string error;
        auto map = ByteMap::Load(ByteMap::ContentFile(NetMgr::TableFile), error);
        if (!map) {
            XDebug::LogError("statistics disabled: " + error, LogHelper::SYS);
            return false;
        }
        NetMgr::g_SendByteMap = map->send;
        NetMgr::g_RecvByteMap = map->recv;
        return true;
    }();
    return loaded;
}

}  // namespace

NetMgr::NetMgr(std::string url) : url_(std::move(url)) {
    LoadTables();
}

bool NetMgr::TablesLoaded() {
    return LoadTables();
}

bool NetMgr::Prepare(IMessage& data, std::string& requestUrl, std::vector<uint8_t>& body) {
    if (url_.empty() || !LoadTables()) return false;  // no statistics service configured
    const MessageIDAttribute* id = data.messageID();
    if (!id) {
        XDebug::LogError("record without a message id is not sent", LogHelper::Net);
        return false;
    }
    data.ToData(body);
    // The identifier is appended in decimal straight after the url: main 2 and sub 3 add 20003.
    requestUrl = url_ + std::to_string(id->main * MAINNUM + id->sub);
    ByteMap::Apply(g_SendByteMap, body);
    return true;
}

void NetMgr::Send(IMessage& data) {
    std::string requestUrl;
    std::vector<uint8_t> body;
    if (Prepare(data, requestUrl, body)) webchannel.Send(requestUrl, std::move(body), nullptr);
}

void NetMgr::Quest(IMessage& data) {
    std::string requestUrl;
    std::vector<uint8_t> body;
    if (!Prepare(data, requestUrl, body)) return;
    webchannel.Send(requestUrl, std::move(body),
                    [this](const std::optional<std::string>& error,
                           const std::optional<std::vector<uint8_t>>& answer) {
                        OnDataCallBack(error, answer);
                    });
}

void NetMgr::OnDataCallBack(const std::optional<std::string>& error,
                            const std::optional<std::vector<uint8_t>>& data) {
    // An empty error text counts as success and falls through to the answer.
    if (error && !error->empty()) {
        // A copy: a listener may remove itself (or another) while being told.
        auto listeners = ErrorCall;
        for (auto& [token, call] : listeners)
            call(*error);
        return;
    }
    // A missing answer becomes an empty one, which the length check below then drops.
    std::vector<uint8_t> answer = data.value_or(std::vector<uint8_t>{});
    ByteMap::Apply(g_RecvByteMap, answer);
    // An answer too short to carry an identifier cannot be routed; it is dropped.
    if (answer.size() < 4) {
        XDebug::LogFormat(LogHelper::Net, "statistics answer of {0} bytes has no id",
                          answer.size());
        return;
    }
    // The identifier comes lowest byte first: 21 4E 00 00 in hex gives 0x4E21, or 20001, the key
    // for main 2 and sub 1.
    const uint32_t key = static_cast<uint32_t>(answer[0]) | static_cast<uint32_t>(answer[1]) << 8 |
                         static_cast<uint32_t>(answer[2]) << 16 |
                         static_cast<uint32_t>(answer[3]) << 24;
    auto it = callBackLiseners.find(key);
    if (it == callBackLiseners.end()) return;
    std::optional<std::vector<uint8_t>> payload;
    // An answer of exactly four bytes leaves the payload as nullopt, so the listener is still
    // called but sees that nothing followed the identifier.
    if (answer.size() >= 5) payload.emplace(answer.begin() + 4, answer.end());
    // The copy keeps the function alive if the listener unregisters itself while it runs.
    Listener call = it->second;
    call(payload);
}

void NetMgr::RegisterListener(uint32_t main, uint32_t sub, Listener call) {
    const uint32_t key = main * MAINNUM + sub;
    // The first registration wins; to replace a listener, unregister the old one first.
    if (callBackLiseners.count(key)) {
        XDebug::LogErrorFormat(LogHelper::Net,
                               "listener for main {0} sub {1} already registered; {2} rejected",
                               main, sub, call ? call.target_type().name() : "null");
        return;
    }
    callBackLiseners.emplace(key, std::move(call));
}

void NetMgr::UnRegisterListener(uint32_t main, uint32_t sub) {
    callBackLiseners.erase(main * MAINNUM + sub);
}

int NetMgr::ResisterErrorListener(ErrorListener call) {
    // Tokens start at 1 and count up, so removing one listener does not change the token of
    // another.
    ErrorCall.emplace_back(++nextErrorToken, std::move(call));
    return nextErrorToken;
}

void NetMgr::UnResisterErrorListener(int token) {
    std::erase_if(ErrorCall, [token](const auto& entry) { return entry.first == token; });
}

// Error listeners are not touched here; they stay until removed by token.
void NetMgr::Clear() {
    webchannel.Clear();
    callBackLiseners.clear();
}

}  // namespace Korvo::DataNet
