#pragma once
#include <cstdint>
#include <vector>

#include "datanet/MessageIDAttribute.h"

namespace Korvo::DataNet {

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void ToData(std::vector<uint8_t>& d) = 0;
    virtual void FromData(const std::vector<uint8_t>& d) = 0;
    // The identifier the record class is marked with; none for an unmarked class.
    virtual const MessageIDAttribute* messageID() const { return nullptr; }
};

}  // namespace Korvo::DataNet
