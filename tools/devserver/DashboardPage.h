#pragma once
// The dev server's live statistics dashboard: one page that polls /dashboard.json and
// shows the counts per record kind and machine, a chart of the records over time, and the
// records themselves, filtered by kind and machine (?kind=...&machine=... preselect them),
// each one's decoded body a click away (?open=SEQ opens one).
namespace devserver {

struct DashboardPage {
    static const char* const kHtml;
};

}  // namespace devserver
