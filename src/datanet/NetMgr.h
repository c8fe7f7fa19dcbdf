#pragma once
// The statistics client: posts usage records to the statistics web service, fire and
// forget, and carries a request/answer path with listeners by record identifier.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "datanet/IMessage.h"
#include "framework/common/WebChannel.h"

namespace Korvo::DataNet {

class NetMgr {
public:
    static constexpr uint32_t MAINNUM = 10000;
    // The content file of the substitution agreed with the statistics service.
    static constexpr const char* TableFile = "DataNet/ByteMap";
    using Listener = std::function<void(const std::optional<std::vector<uint8_t>>& payload)>;
    using ErrorListener = std::function<void(const std::string& error)>;

    // An empty url: no service is configured and every record is dropped unsent.
    explicit NetMgr(std::string url);

    void Send(IMessage& data);
    void Quest(IMessage& data);
    void RegisterListener(uint32_t main, uint32_t sub, Listener call);
    void UnRegisterListener(uint32_t main, uint32_t sub);
    // Returns the token that removes the listener again.
    int ResisterErrorListener(ErrorListener call);
    void UnResisterErrorListener(int token);
    void OnUpdate() { webchannel.OnUpdate(); }
    void Clear();

    // False when the substitution tables could not be loaded: nothing is sent then.
    static bool TablesLoaded();

    static inline std::array<uint8_t, 256> g_SendByteMap{};
    static inline std::array<uint8_t, 256> g_RecvByteMap{};

private:
    // The request URL and substituted body of a record; false if it cannot be sent.
    bool Prepare(IMessage& data, std::string& requestUrl, std::vector<uint8_t>& body);
    void OnDataCallBack(const std::optional<std::string>& error,
                        const std::optional<std::vector<uint8_t>>& data);

    std::unordered_map<uint32_t, Listener> callBackLiseners;
    std::vector<std::pair<int, ErrorListener>> ErrorCall;
    int nextErrorToken = 0;
    LumBasic::Common::WebChannel webchannel;
    std::string url_;
};

}  // namespace Korvo::DataNet
