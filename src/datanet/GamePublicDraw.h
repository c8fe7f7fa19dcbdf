/*
 * Carries ten optional texts that are written and read by position, ahead of the shared DataBase
 * fields. An unset parameter is still sent, as null, so a receiver finds all ten names in every
 * record.
 */
#pragma once
#include "datanet/DataBase.h"

namespace Korvo::DataNet {

// The end of the player's match: ten text parameters, the unused ones null.
class GamePublicDraw : public DataBase {
public:
    static constexpr MessageIDAttribute ID{MessageID::MainID_Game, MessageID::SubID_Game_GameDraw};
    const MessageIDAttribute* messageID() const override { return &ID; }

    std::optional<std::string> Params1;
    std::optional<std::string> Params2;
    std::optional<std::string> Params3;
    std::optional<std::string> Params4;
    std::optional<std::string> Params5;
    std::optional<std::string> Params6;
    std::optional<std::string> Params7;
    std::optional<std::string> Params8;
    std::optional<std::string> Params9;
    std::optional<std::string> Params10;

protected:
    // The order of these calls is the order in the JSON, since ordered_json keeps insertion order.
    void WriteOwn(nlohmann::ordered_json& j) const override {
        Put(j, "Params1", Params1);
        Put(j, "Params2", Params2);
        Put(j, "Params3", Params3);
        Put(j, "Params4", Params4);
        Put(j, "Params5", Params5);
        Put(j, "Params6", Params6);
        Put(j, "Params7", Params7);
        Put(j, "Params8", Params8);
        Put(j, "Params9", Params9);
        Put(j, "Params10", Params10);
    }
    // These calls pick the optional-text overload of Get: null clears a parameter, whereas the
    // number template would skip it and keep the old value. An absent name changes nothing.
    void ReadOwn(const nlohmann::json& j) override {
        Get(j, "Params1", Params1);
        Get(j, "Params2", Params2);
        Get(j, "Params3", Params3);
        Get(j, "Params4", Params4);
        Get(j, "Params5", Params5);
        Get(j, "Params6", Params6);
        Get(j, "Params7", Params7);
        Get(j, "Params8", Params8);
        Get(j, "Params9", Params9);
        Get(j, "Params10", Params10);
    }
};

}  // namespace Korvo::DataNet
