#pragma once
// Starts the gameserver executable on a free loopback port for tests and benchmarks, and stops it.
// Header-only: the game's test programs use it without linking the server library.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace server::testing {

class GameServerProcess {
 public:
  // A fresh folder holds the database and a random phrase file, unless the caller names them.
  explicit GameServerProcess(std::string executable) : exe_(std::move(executable)) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("gameserver-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    dbPath = (dir_ / "server.db").string();
    phrasePath = (dir_ / "phrase.txt").string();
    static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 gen(rd());
    phrase.clear();
    for (int i = 0; i < 62; ++i) phrase += letters[gen() % 62];
    std::ofstream(phrasePath) << phrase << "\n";
  }
  ~GameServerProcess() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  // Starts on a free port (the same port again after a restart); false if it did not come up.
  bool start(const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::vector<std::string> args = {exe_, "--port", std::to_string(port), "--db", dbPath, "--phrase-file", phrasePath};
    if (!configDir.empty()) args.insert(args.end(), {"--config", configDir});
    args.insert(args.end(), extra.begin(), extra.end());
    extra_ = extra;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(exe_.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return false;
    }
    // "gameserver listening on 127.0.0.1:PORT"
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    auto colon = line.rfind(':');
    if (line.find("listening") == std::string::npos || colon == std::string::npos) {
      stop();
      return false;
    }
    port = std::stoi(line.substr(colon + 1));
    return true;
  }

  bool restart() {
    stop();
    return start(extra_);
  }

  // Asks the server to end, and kills it when it has not ended within 10 s, so a test never hangs here.
  // The wait status (0: it ended by itself with exit code 0), or -1 when it was not running.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  pid_t pid() const { return pid_; }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  const std::filesystem::path& folder() const { return dir_; }

  int port = 0;
  // The designer data the economy requests check; the repository's own unless the test names other.
#ifdef GAME_SOURCE_DIR
  std::string configDir = GAME_SOURCE_DIR "/assets/config";
#else
  std::string configDir;
#endif
  std::string dbPath;
  std::string phrasePath;
  std::string phrase;

 private:
  std::string exe_;
  std::filesystem::path dir_;
  std::vector<std::string> extra_;
  pid_t pid_ = -1;
};

}  // namespace server::testing
