#include "AudioCapture.h"

#include <windows.h>

#include <cstdio>

#ifdef __WINE__
#include "framework/UnixPath.h"

#include <cstdlib>

#include <unistd.h>
#else
#include "HostCommand.h"
#include "native/gtest.h"
#endif

namespace {

#ifdef __WINE__

const char kCaptureVariable[] = "ZM_AUDIO_CAPTURE";

// The default device. Without a capture it writes into a folder that does
// not exist, so that it fails rather than leave a file anywhere. "truncate
// false" makes the file device pick a new name instead of overwriting an
// existing file, so each open gets a file of its own.
const char kConfiguration[] =
    "pcm.!default {\n"
    "    type file\n"
    "    slave.pcm { type null }\n"
    "    file { @func getenv vars [ ZM_AUDIO_CAPTURE ] default \"/nonexistent/capture.raw\" }\n"
    "    format \"raw\"\n"
    "    truncate false\n"
    "}\n";

// Each variable goes into both environments of the process: Wine starts the
// Windows programs of a test with its Unix environment, and a Unix program
// (the shell through which a test runs the program, RunningProgram.h) with
// its Windows one.
void SetVariable(const char* name, const char* value) {
    setenv(name, value, 1);
    ::SetEnvironmentVariableA(name, value);
}

void UnsetVariable(const char* name) {
    unsetenv(name);
    ::SetEnvironmentVariableA(name, nullptr);
}

// The host path of an existing folder with its links resolved: Wine's own
// path runs through "dosdevices/c:", and ALSA_CONFIG_PATH is a list that
// colons separate. Ends with a slash.
std::string UnixFolderOf(const std::string& windowsFolder) {
    std::string unixPath;
    if (!UnixPathFromWindows(windowsFolder.c_str(), unixPath))
        return std::string();
    char* resolved = realpath(unixPath.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string folder = std::string(resolved) + "/";
    free(resolved);
    return folder;
}

// The process's ALSA configuration, written once and removed at exit. Plain
// POSIX calls: the removal runs after main, when Win32 file calls no longer
// work.
class CAlsaConfiguration {
public:
    CAlsaConfiguration() {
        char path[] = "/tmp/zm-asound-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return;
        m_path = path;
        const ssize_t written = write(fd, kConfiguration, sizeof kConfiguration - 1);
        close(fd);
        if (written != static_cast<ssize_t>(sizeof kConfiguration - 1))
            return;
        SetVariable("ALSA_CONFIG_PATH", m_path.c_str());
        SetVariable("PULSE_SERVER", "unix:/nonexistent/zm-no-pulse-server");
    }
    ~CAlsaConfiguration() {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    CAlsaConfiguration(const CAlsaConfiguration&) = delete;
    CAlsaConfiguration& operator=(const CAlsaConfiguration&) = delete;

private:
    std::string m_path;
};

#else // a Windows program

// A Windows program cannot change its Unix environment, where ALSA reads its
// configuration: the test runner names AudioCapture.asoundrc in it before the
// program starts. At every open of the device, that configuration reads the
// capture file's name from this file of the program's own data folder
// (wine-test gives every test program one); without the file the device
// cannot be opened.
const char kControlFile[] = "zm-audio-capture.conf";

std::string Environment(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

std::string ControlFile() {
    const std::string configuration = Environment("ALSA_CONFIG_PATH");
    const std::string dataFolder = WindowsPathFromHost(Environment("XDG_DATA_HOME"));
    if (configuration.find("AudioCapture.asoundrc") == std::string::npos || dataFolder.empty()) {
        ADD_FAILURE() << "no sound device for tests: ALSA_CONFIG_PATH must name "
                         "tests/support/AudioCapture.asoundrc and XDG_DATA_HOME a folder of "
                         "this program's own, as ctest's wine-test gives them";
        return std::string();
    }
    return dataFolder + "\\" + kControlFile;
}

// Later opens of the device write to the file at hostPath.
void CaptureInto(const std::string& hostPath) {
    std::string quoted;
    for (char c : hostPath)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    const std::string control = ControlFile();
    if (!control.empty() && !WriteWholeFile(control, "capture.file \"" + quoted + "\"\n"))
        ADD_FAILURE() << "cannot write " << control;
}

#endif

std::vector<int16_t> ReadSamples(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

} // namespace

#ifdef __WINE__

CAudioCapture::CAudioCapture() {
    static CAlsaConfiguration configuration;
    m_unixFile = UnixFolderOf(m_folder.Path()) + "capture.raw";
    SetVariable(kCaptureVariable, m_unixFile.c_str());
}

CAudioCapture::~CAudioCapture() {
    UnsetVariable(kCaptureVariable);
}

void CAudioCapture::PointNowhere() {
    SetVariable(kCaptureVariable, (m_unixFile + ".missing/capture.raw").c_str());
}

#else

CAudioCapture::CAudioCapture() : m_unixFile(HostPath(m_folder.File("capture.raw"))) {
    CaptureInto(m_unixFile);
}

CAudioCapture::~CAudioCapture() {
    const std::string control = ControlFile();
    if (!control.empty())
        DeleteFileA(control.c_str());
}

void CAudioCapture::PointNowhere() {
    CaptureInto(m_unixFile + ".missing/capture.raw");
}

#endif

std::vector<std::vector<int16_t>> CAudioCapture::Openings() const {
    std::vector<std::vector<int16_t>> openings;
    const std::string first = m_folder.File("capture.raw");
    std::string path = first;
    for (int n = 1; FileExists(path); ++n) {
        std::vector<int16_t> samples = ReadSamples(path);
        if (!samples.empty())
            openings.push_back(std::move(samples));
        char suffix[16];
        snprintf(suffix, sizeof suffix, ".%04d", n);
        path = first + suffix;
    }
    return openings;
}

long PlayedInOrder(const std::vector<int16_t>& played, const std::vector<int16_t>& expected) {
    size_t matched = 0;
    for (int16_t sample : played) {
        if (matched < expected.size() && sample == expected[matched])
            ++matched;
        else if (sample != 0)
            return -1;
    }
    return static_cast<long>(matched);
}
