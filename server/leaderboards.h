#pragma once
// The service's leaderboards: per application and board, each player
// name's best score, kept in SQLite ("leaderboards.db" in the server's data
// folder, or in memory without one). Every write is committed at once, so
// the boards survive a restart or a killed process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bh::server {

struct BoardEntry {
  int32_t rank = 0;  // 1 for the best; equal scores share a rank
  std::string name;
  int32_t score = 0;
};

class Leaderboards {
 public:
  // `dataDir` empty: an in-memory store. Null (with `error`) when the file cannot be opened.
  static std::unique_ptr<Leaderboards> open(const std::string& dataDir, std::string& error);
  ~Leaderboards();

  enum class Posted { Improved, Kept, TooManyBoards, Failed };
  // Keeps `score` for `name` when it beats the name's stored one. A new
  // board is refused once the application has `maxBoards`.
  Posted post(const std::string& app, const std::string& board, const std::string& name, int32_t score,
              int maxBoards);
  // The best `count` of a board, best first (earlier first among equals).
  std::vector<BoardEntry> top(const std::string& app, const std::string& board, int count);
  // The name's place and score; rank 0 when it is not on the board.
  BoardEntry find(const std::string& app, const std::string& board, const std::string& name);
  const std::string& lastError() const { return error_; }

 private:
  struct Db;
  explicit Leaderboards(std::unique_ptr<Db> db);
  std::unique_ptr<Db> db_;
  std::string error_;
};

}  // namespace bh::server
