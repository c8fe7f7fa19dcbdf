#pragma once
// The named int and bool parameters that transition conditions read. Misuse (a duplicate,
// an absent or empty name) is warned about and changes nothing.
#include <optional>
#include <string>
#include <unordered_map>

namespace LumBasic::FSM {

class ParameterManager {
public:
    static ParameterManager& Instance();

    void AddInt(const std::string& paraName, int value);
    void RemoveInt(const std::string& paraName);
    std::optional<int> GetInt(const std::string& paraName) const;
    void SetInt(const std::string& paraName, int value);

    void AddBool(const std::string& paraName, bool value);
    void RemoveBool(const std::string& paraName);
    std::optional<bool> GetBool(const std::string& paraName) const;
    void SetBool(const std::string& paraName, bool value);

private:
    std::unordered_map<std::string, int> intParameter;
    std::unordered_map<std::string, bool> boolParameter;
};

}  // namespace LumBasic::FSM
