/*
 * Moves log messages from the threads that raise them to a file written by one thread. The
 * listener queues an item under m_writeObject and sets m_writeEvent; WriterLoop wakes, empties the
 * queue and waits again. Release unsubscribes, clears isOpen_ and joins the writer.
 */
#include "foundation/LogWriteOut.h"

#include <cstdio>

LogWriteOut::LogWriteOut(const std::string& path) : file_(path, std::ios::app) {
    if (!file_) {
        std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
        return;
    }
    // Set before the thread starts, because WriterLoop returns once it finds this false.
    isOpen_ = true;
    writer_ = std::thread([this] { WriterLoop(); });
    listenerToken_ =
        platform::Log::AddListener([this](const std::string& c, const std::string& s,
                                          platform::LogType t) { OnLogMessageThread(c, s, t); });
}

LogWriteOut::~LogWriteOut() {
    Release();
}

void LogWriteOut::OnLogMessageThread(const std::string& condition, const std::string& stackTrace,
                                     platform::LogType type) {
    {
        std::lock_guard lock(m_writeObject);
        m_vLogs.push_back({condition, stackTrace, type, std::time(nullptr)});
    }
    SignalWrite();
}

void LogWriteOut::SignalWrite() {
    {
        std::lock_guard lock(m_writeObject);
        m_writeEvent = true;
    }
    m_writeEventCv.notify_all();
}

void LogWriteOut::Release() {
    // Unsubscribing comes before the sink closes, and zeroing the token lets the destructor call
    // Release again without harm.
    if (listenerToken_) {
        platform::Log::RemoveListener(listenerToken_);
        listenerToken_ = 0;
    }
    {
        std::lock_guard lock(m_writeObject);
        isOpen_ = false;
        m_writeEvent = true;
    }
    m_writeEventCv.notify_all();
    if (writer_.joinable()) writer_.join();
}

void LogWriteOut::WriterLoop() {
    // Lines as the terminal shows them, debug ones too; the queue is drained before the sink
    // closes.
    std::unique_lock lock(m_writeObject);
    for (;;) {
        m_writeEventCv.wait(lock, [this] { return m_writeEvent; });
        while (!m_vLogs.empty()) {
            LogItem item = std::move(m_vLogs.front());
            m_vLogs.pop_front();
            // The lock is dropped during file output so that logging threads do not wait for the
            // disk.
            lock.unlock();
            file_ << platform::Log::FormatLine(item.logType, item.messageString, item.time) << '\n';
            if (!item.stackTrace.empty()) file_ << item.stackTrace << '\n';
            file_.flush();
            lock.lock();
        }
        // Reset under the same lock that saw the queue empty, so a message queued later sets the
        // event again and is not missed.
        m_writeEvent = false;
        if (!isOpen_) return;
    }
}
