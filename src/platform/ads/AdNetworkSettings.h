#pragma once
// How a simulated advertising network behaves: how often a load fills, how long answers
// take, and how often each kind of failure happens. Read from the command line
// (`--ads "admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2"`).
#include <cstdint>
#include <map>
#include <string>

namespace platform {

struct AdNetworkSettings {
    double fill = 1.0;        // share of loads that deliver an advert
    double latency = 1.0;     // seconds from a request to the network's answer
    double loadError = 0.0;   // share of loads that fail with an error instead of "no fill"
    double showError = 0.0;   // share of shows the network refuses
    double earlyClose = 0.0;  // share of shows the user closes before the end (no reward)
    double length = 5.0;      // seconds of game time a full-screen advert runs
    uint32_t seed = 1;        // the network's own random sequence (kept apart from the game's)
};

class AdSettings {
public:
    // Parses "name:key=value,...;name:key=value". A part without "name:" applies to every
    // network. Only the names in `networks` are accepted; values start from what
    // `networks` holds. Returns false with a message on any malformed part.
    static bool Parse(const std::string& text, std::map<std::string, AdNetworkSettings>& networks,
                      std::string& error);
};

}  // namespace platform
