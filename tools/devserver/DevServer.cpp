/*
 * Receives the game's statistics posts and shows what was stored. A post runs through OnRecord:
 * the id gives the kind, the substitution is undone, the JSON is parsed and checked against the
 * schema, the text is stored, and the id goes back substituted. The reading side builds its views
 * from the same store: JSON pages, a plain HTML table and the JSON the dashboard polls. Bind has
 * to succeed before Run, which listens on the socket Bind opened. httplib runs handlers on several
 * threads, so the counters are atomic and the store takes its own lock. The counters start from
 * zero with each server, while the records stay in the database.
 */
#include "DevServer.h"

#include <charconv>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DashboardPage.h"
#include "RecordNames.h"
#include "RecordSchema.h"

namespace devserver {

namespace {

// Turns a failed load into an exception carrying Load's message, so the constructor fails instead
// of leaving a server that cannot read a record.
LumBasic::Common::ByteMap LoadMap(const std::filesystem::path& file) {
    std::string error;
    auto map = LumBasic::Common::ByteMap::Load(file, error);
    if (!map) throw std::runtime_error(error);
    return *map;
}

// The system clock can be set back, so the listings go by seq and not by this value.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// gmtime_r fills the caller's own tm, which suits handlers running at the same time. The
// milliseconds are padded to three digits: 86400123 gives 1970-01-02T00:00:00.123Z.
std::string IsoTime(int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(ms % 1000));
    return full;
}

// Goes over the input once, character by character, so the ampersand of an entity just written is
// not escaped again. Both kinds of quote are replaced too, so the result also fits inside an
// attribute value.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// What every listing says of a record before its body.
nlohmann::ordered_json RecordHead(const StoredRecord& r) {
    // A list of name and value pairs becomes an object, and ordered_json keeps the pairs in this
    // order. RecordsJson extends the dumped text by hand, so this must stay a non-empty object.
    return {{"seq", r.seq},
            {"id", r.wireId},
            {"kind", r.kind},
            {"received", IsoTime(r.receivedMs)},
            {"receivedMs", r.receivedMs}};
}

void Log(const std::string& line) {
    std::cerr << "devserver: " << line << std::endl;
}

}  // namespace

// Members are initialised in the order the class declares them: the substitution tables load
// before the store opens, so a bad table file throws before the database is touched.
DevServer::DevServer(const DevServerOptions& options)
    : options_(options), map_(LoadMap(options.bytemap)), store_(options.db) {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000);
    // An idle kept-alive connection holds a stop for this long.
    server_.set_keep_alive_timeout(1);
    // One MiB. httplib turns a larger body away before OnRecord runs, which also keeps a record's
    // length well inside the int the store casts it to.
    server_.set_payload_max_length(1 << 20);
    Routes();
}

// Either way of binding reports failure as -1; with port 0 the result is the port the system
// picked.
int DevServer::Bind(int port) {
    if (port == 0)
        port = server_.bind_to_any_port("127.0.0.1");
    else if (!server_.bind_to_port("127.0.0.1", port))
        port = -1;
    // The callback given to guard_ reads this, so it holds the port really bound and not the 0
    // that may have been asked for.
    port_ = port;
    return port;
}

void DevServer::Run() {
    server_.listen_after_bind();
}

void DevServer::Routes() {
    // httplib tries handlers in the order they were added, so this one must come before the
    // catch-all POST below, which would otherwise take every record. The group captures the id's
    // digits, which OnRecord reads as matches[1].
    server_.Post(
        std::string(R"(/GameStatic\.asmx/GameStaticData(\d+))"),
        [this](const httplib::Request& req, httplib::Response& res) { OnRecord(req, res); });
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Reject(res, 404, "POST to unknown path " + req.path);
    });
    server_.Get(kAdConfigPath, [this](const httplib::Request&, httplib::Response& res) {
        // The file is opened anew for each request, so an edited configuration is served without a
        // restart. An empty or unreadable path gives a 404 that is logged but not counted in
        // rejected_.
        std::ifstream in(options_.adcfg, std::ios::binary);
        if (options_.adcfg.empty() || !in) {
            Log("no ad-rule configuration to serve");
            res.status = 404;
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        res.set_content(text.str(), "application/json");
    });
    server_.Get("/records", [this](const httplib::Request& req, httplib::Response& res) {
        // An absent parameter takes the fallback. One that is present must be a whole non-negative
        // number to its last character: 12 passes, while 12x, -1 and an empty value fail.
        auto number = [&](const char* name, long long fallback, long long& out) {
            out = fallback;
            if (!req.has_param(name)) return true;
            const std::string v = req.get_param_value(name);
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && end == v.data() + v.size() && out >= 0;
        };
        long long after = 0, limit = 0;
        // A limit of 0 is refused because its page could not move a reader forward. A limit above
        // kMaxPage is lowered, not refused: 5000 gives pages of at most 1000.
        if (!number("after", 0, after) || !number("limit", kDefaultPage, limit) || limit == 0)
            return Reject(res, 400, "after and limit must be whole numbers, limit at least 1");
        int64_t last = after;
        bool more = false;
        res.set_content(RecordsJson(after, std::min<size_t>(limit, kMaxPage), last, more),
                        "application/json");
        // The header is sent only when records remain, so a reader repeats the request with this
        // value as after until the header is missing.
        if (more) res.set_header("X-Next-After", std::to_string(last));
    });
    server_.Get("/stats", [this](const httplib::Request&, httplib::Response& res) {
        nlohmann::ordered_json stats{{"accepted", accepted_.load()},
                                     {"rejected", rejected_.load()}};
        res.set_content(stats.dump(), "application/json");
    });
    server_.Get("/table", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(RecordsHtml(), "text/html; charset=utf-8");
    });
    server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(DashboardPage::kHtml, "text/html; charset=utf-8");
    });
    server_.Get("/dashboard.json", [this](const httplib::Request& req, httplib::Response& res) {
        int64_t after = 0;
        const std::string text = req.get_param_value("after");
        // Unlike /records, an empty value counts as 0 here. stoll stops quietly at the first
        // character it cannot use, so the length check is what refuses 12x; text without a number
        // makes it throw.
        try {
            size_t used = 0;
            after = text.empty() ? 0 : std::stoll(text, &used);
            if (used != text.size()) throw std::invalid_argument(text);
        } catch (const std::exception&) {
            res.status = 400;
            res.set_content("after must be a record number\n", "text/plain");
            return;
        }
        res.set_content(DashboardJson(after), "application/json");
    });
    // Whatever a handler throws ends here as a logged and counted 500. The inner catch-all leaves
    // the text at "unknown error" for exceptions not derived from std::exception.
    server_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Reject(res, 500, req.method + " " + req.path + " failed: " + what);
        });
}

// Counts, logs and answers in one place. A handler that sets an error status itself, as the
// ad-rule and dashboard ones do, leaves rejected_ alone.
void DevServer::Reject(httplib::Response& res, int status, const std::string& why) {
    ++rejected_;
    Log("rejected (" + std::to_string(status) + "): " + why);
    res.status = status;
    res.set_content(why + "\n", "text/plain");
}

// Each check returns at once with its own answer, so a record reaches the store only after passing
// them all, and accepted_ rises only once it is stored.
void DevServer::OnRecord(const httplib::Request& req, httplib::Response& res) {
    const std::string digits = req.matches[1].str();
    unsigned long long parsed = 0;
    try {
        // The largest 32-bit id, 4294967295, has ten digits, and ten digits always fit in 64 bits.
        // Longer text becomes the all-ones value, which the range check below refuses; this also
        // covers an id padded with zeros past ten digits.
        parsed = digits.size() <= 10 ? std::stoull(digits) : ~0ull;
    } catch (const std::exception&) {
        parsed = ~0ull;
    }
    if (parsed > 0xFFFFFFFFull) return Reject(res, 400, "record id " + digits + " is out of range");
    const auto wireId = static_cast<uint32_t>(parsed);
    const std::string kind = RecordSchema::KindOf(wireId);
    if (kind.empty()) return Reject(res, 400, "unknown record id " + digits);

    std::vector<uint8_t> body(req.body.begin(), req.body.end());
    // Apply rewrites the body in place, so this has to come before the text is taken from it. Each
    // direction has its own table: recv for what comes in, send for the answer.
    LumBasic::Common::ByteMap::Apply(map_.recv, body);
    const std::string text(body.begin(), body.end());
    // With exceptions switched off, bad input yields a discarded value instead of a throw. The
    // ordered type matters: Validate compares members by position, and plain json would sort them
    // by name.
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(text, nullptr, false);
    if (record.is_discarded())
        return Reject(res, 400, kind + " body is not UTF-8 JSON once the substitution is undone");
    if (std::string why = RecordSchema::Validate(wireId, record); !why.empty())
        return Reject(res, 400, why);

    std::string error;
    // The text is stored as it was received, not dumped again from the parsed record, so its
    // spacing and number forms survive.
    if (!store_.Add(wireId, kind, NowMs(), text, error))
        return Reject(res, 500, "cannot store " + kind + ": " + error);
    ++accepted_;
    Log("stored " + kind + " " + text);
    // The service's answer names the record it took: the id, little-endian, substituted.
    std::vector<uint8_t> answer{static_cast<uint8_t>(wireId), static_cast<uint8_t>(wireId >> 8),
                                static_cast<uint8_t>(wireId >> 16),
                                static_cast<uint8_t>(wireId >> 24)};
    // For 20001, which is 0x4E21, the four bytes are 21 4E 00 00 before the send table is applied.
    LumBasic::Common::ByteMap::Apply(map_.send, answer);
    res.set_content(std::string(answer.begin(), answer.end()), "application/octet-stream");
}

// Writes last for each record, so after a page it holds the seq of the final one; an empty page
// leaves the caller's value as it was.
std::string DevServer::RecordsJson(int64_t after, size_t limit, int64_t& last, bool& more) {
    // The stored text was checked as JSON when it came: it goes out as it is, so a page
    // costs its own size once and no parsed copy.
    std::string out = "[";
    size_t n = 0;
    for (const StoredRecord& r : store_.Page(after, limit, kPageBytes, more)) {
        std::string h = RecordHead(r).dump();
        h.pop_back();  // the closing brace: the record follows
        // The separator goes before every record but the first, so no trailing comma is left. The
        // head, now without its brace, takes the record as one more member and is closed again
        // here.
        out += (n++ ? ",\n" : "\n") + h + ",\"record\":" + r.json + "}";
        last = r.seq;
    }
    out += "\n]";
    return out;
}

std::string DevServer::DashboardJson(int64_t after) {
    // Ten-second spans, wider when the records cover more than a chart shows well.
    std::vector<RecordStore::Bucket> buckets;
    int64_t span = 10'000;
    // Each pass counts all records again with a span six times wider, until fewer than 300 spans
    // separate the first bucket from the last, or the span has reached an hour. Two hours of
    // records are 720 spans of 10 s, so the next pass settles on 120 spans of 60 s. The widest
    // span tried is 12,960,000 ms, the first step past the hour.
    for (;; span *= 6) {
        buckets = store_.Buckets(span);
        if (buckets.empty() || span >= 3'600'000 ||
            (buckets.back().startMs - buckets.front().startMs) / span < 300)
            break;
    }
    nlohmann::ordered_json byKind = nlohmann::ordered_json::object();
    nlohmann::ordered_json byMachine = nlohmann::ordered_json::object();
    nlohmann::ordered_json timeline = nlohmann::ordered_json::array();
    int64_t total = 0;
    for (const RecordStore::Bucket& b : buckets) {
        // A bucket stands for one span, kind and machine, so a kind recurs across buckets and has
        // to be summed: 3 and then 4 of a kind give 7.
        byKind[b.kind] = byKind.value(b.kind, int64_t{0}) + b.count;
        byMachine[b.machine] = byMachine.value(b.machine, int64_t{0}) + b.count;
        timeline.push_back(
            {{"t", b.startMs}, {"kind", b.kind}, {"machine", b.machine}, {"n", b.count}});
        total += b.count;
    }
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    // The counts above cover the whole database, while this list holds just the newest records
    // past after, so a poll can leave out what the page already has.
    for (const StoredRecord& r : store_.After(after, kDashboardRecords)) {
        auto record = nlohmann::ordered_json::parse(r.json, nullptr, false);
        nlohmann::ordered_json item = RecordHead(r);
        item["machine"] = record.value("Machine", "");
        item["record"] = record;
        item["decoded"] = RecordNames::Decode(r.wireId, record);
        records.push_back(std::move(item));
    }
    nlohmann::ordered_json j{{"accepted", accepted_.load()},
                             {"rejected", rejected_.load()},
                             {"total", total},
                             {"byKind", byKind},
                             {"byMachine", byMachine},
                             {"names", RecordNames::All()},
                             {"timeline", {{"bucketMs", span}, {"buckets", timeline}}},
                             {"records", records}};
    return j.dump();
}

// Shows the records from the start of the database, oldest first, and has the browser reload every
// two seconds.
std::string DevServer::RecordsHtml() {
    std::ostringstream html;
    html << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" "
            "content=\"2\">"
            "<title>Rondafel statistics</title><style>"
            "body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}"
            "td,th{border:1px solid #bbb;padding:4px 8px;text-align:left;vertical-align:top;"
            "white-space:nowrap}td:last-child{white-space:normal}th{background:#eee}"
            "code{font-size:90%}</style></head><body>"
            "<h1>Rondafel statistics</h1><p>"
         << accepted_.load() << " accepted, " << rejected_.load()
         << " rejected since start. <a href=\"/records\">JSON</a></p>"
            "<table><tr><th>#</th><th>Received "
            "(UTC)</th><th>Id</th><th>Kind</th><th>Record</th></tr>";
    bool more = false;
    for (const StoredRecord& r : store_.Page(0, kDefaultPage, kPageBytes, more)) {
        html << "<tr><td>" << r.seq << "</td><td>" << IsoTime(r.receivedMs) << "</td><td>"
             << r.wireId << "</td><td>" << HtmlEscape(r.kind) << "</td><td><code>"
             << HtmlEscape(r.json) << "</code></td></tr>";
    }
    html << "</table>";
    if (more)
        html << "<p>The first records only: <code>/records?after=ID&amp;limit=N</code> pages "
                "on.</p>";
    html << "</body></html>";
    return html.str();
}

}  // namespace devserver
