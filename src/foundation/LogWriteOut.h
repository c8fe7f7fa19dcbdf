#pragma once
// Capture side of the log-to-file sink: engine log messages from any thread are queued
// under a lock; a writer thread drains the queue into the file while the sink is open.
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"

class LogWriteOut {
public:
    struct LogItem {
        std::string messageString;
        std::string stackTrace;
        platform::LogType logType = platform::LogType::Log;
        std::time_t time = 0;
    };

    // Opens FILE for appending and subscribes to the engine's threaded log. A file that
    // cannot be opened leaves the sink closed (IsOpen false) and is reported on stderr.
    explicit LogWriteOut(const std::string& path);
    ~LogWriteOut();
    LogWriteOut(const LogWriteOut&) = delete;
    LogWriteOut& operator=(const LogWriteOut&) = delete;

    void OnLogMessageThread(const std::string& condition, const std::string& stackTrace,
                            platform::LogType type);
    void Release();
    bool IsOpen() const { return isOpen_; }

private:
    void WriterLoop();
    void SignalWrite();

    std::deque<LogItem> m_vLogs;
    std::mutex m_writeObject;
    // Manual-reset event: stays set until the writer has drained the queue.
    std::condition_variable m_writeEventCv;
    bool m_writeEvent = false;
    bool isOpen_ = false;
    int listenerToken_ = 0;
    std::ofstream file_;
    std::thread writer_;
};
