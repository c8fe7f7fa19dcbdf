// rondafel-devserver [--port P] [--db FILE] [--adcfg FILE] [--bytemap FILE]
// Prints "listening on http://127.0.0.1:PORT" once it accepts connections (with --port 0
// the port is a free one), and stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "CliVersion.h"
#include "DevServer.h"
#include "datanet/NetMgr.h"

int main(int argc, char** argv) {
    CLI::App app{"Rondafel development server: statistics records and ad-rule configuration"};
    cmdline::Conventions(app, "rondafel-devserver");
    int port = 8080;
    devserver::DevServerOptions options;
    options.bytemap = LumBasic::Common::ByteMap::ContentFile(Korvo::DataNet::NetMgr::TableFile);
    app.add_option("--port", port, "TCP port on 127.0.0.1; 0 picks a free one")
        ->check(cmdline::Between(0, 65535));
    // Without --db the records go to records.db in the current folder, where they are seen.
    options.db = "records.db";
    app.add_option("--db", options.db, "SQLite file that keeps the records (default records.db)");
    app.add_option("--adcfg", options.adcfg, "ad-rule configuration JSON to serve")
        ->check(CLI::ExistingFile);
    app.add_option("--bytemap", options.bytemap, "substitution tables shared with the game")
        ->check(CLI::ExistingFile);
    if (int code = cmdline::Parse(app, argc, argv); code >= 0) return code;

    // Signals are taken by one waiting thread, so stopping never runs inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::DevServer server(options);
        const int bound = server.Bind(port);
        if (bound <= 0) {
            std::cerr << "devserver: cannot listen on 127.0.0.1:" << port << "\n";
            return 1;
        }
        std::atomic<bool> finished{false};
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            // A stop that comes before the server loop runs would be lost: repeat it.
            while (!finished) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        std::cout << "listening on http://127.0.0.1:" << bound << std::endl;
        server.Run();
        finished = true;
        // Wakes the waiter if the server ended on its own.
        kill(getpid(), SIGTERM);
        waiter.join();
        std::cerr << "devserver: stopped; " << server.accepted() << " accepted, "
                  << server.rejected() << " rejected\n";
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
