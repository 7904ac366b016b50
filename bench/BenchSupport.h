#pragma once

// What the window benchmarks share: the installation they measure (the prefix WINEPREFIX
// names when it holds the game's key, and otherwise the full demo set written into a
// temporary prefix, removed at the end, with WINEPREFIX pointed at it for this process and its
// children), and waiting for a window to be on the screen.

#include <DemoPrefix.h>
#include <DemoSet.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <TempFolder.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace benchsupport {

namespace fs = std::filesystem;

// Peak resident memory of this process in KiB (VmHWM), or -1 where it cannot be read.
inline long PeakMemoryKiB()
{
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
#endif
    return -1;
}

// The game's installation to measure: WINEPREFIX when it holds the game, otherwise the full
// demo set written into a temporary prefix that is removed at the end.
class Installation {
public:
    Installation()
    {
        const char* prefix = std::getenv("WINEPREFIX");
        if (prefix && *prefix && fs::exists(fs::path(prefix) / "system.reg")) {
            m_prefix = prefix;
            return;
        }
        m_temporary.emplace("spriteglass-scan-bench");
        m_prefix = m_temporary->Path() / "prefix";
        std::string error;
        std::printf("writing the full demo set into %s\n", m_prefix.string().c_str());
        if (!demoset::WriteWinePrefix(m_prefix, demoset::BuildFullSet(), error)) {
            std::fprintf(stderr, "cannot write the full set: %s\n", error.c_str());
            std::exit(1);
        }
#ifdef _WIN32
        _putenv_s("WINEPREFIX", m_prefix.string().c_str());
#else
        ::setenv("WINEPREFIX", m_prefix.c_str(), 1);
#endif
    }
    const fs::path& Prefix() const
    {
        return m_prefix;
    }

private:
    fs::path m_prefix;
    std::optional<TempFolder> m_temporary;
};

// Waits (up to 5 s) until `widget`'s window is exposed, then lets the events it brought run.
inline void WaitExposed(QWidget& widget)
{
    QElapsedTimer waited;
    waited.start();
    while (
        !(widget.windowHandle() && widget.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace benchsupport
