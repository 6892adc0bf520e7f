// Leaderboards: a client posts its best score under its nickname and reads a
// board's top rows with its own place. Boards belong to the client's
// application (every game version shares them); each operation touches the
// database, so a client gets a few a second.
#include <algorithm>

#include "server/core.h"

namespace bh::server {

namespace msg = net::msg;

namespace {

// The ASCII ranges are spelled out, so the bytes of accented letters fail whatever the locale. The
// empty name needs its own test because all_of accepts an empty range.
bool validBoardName(const std::string& board) {
  return !board.empty() && std::all_of(board.begin(), board.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

}  // namespace

// Takes one token before the handlers check anything else, so a request with a bad board name uses
// up allowance too. With the default burst of 10 and 2 a second, ten requests pass at once, an
// eleventh is dropped, and half a second later one more fits.
bool Server::Core::leaderboardAllowed(Client& c) {
  if (!c.leaderboardRate.take(now())) {
    drop(DropCause::LeaderboardRate);
    logOffence(c, LogLevel::Warning, "over the leaderboard rate, request dropped");
    return false;
  }
  return true;
}

void Server::Core::handlePostScore(Client& c, const msg::PostScore& m) {
  if (!leaderboardAllowed(c)) return;
  if (!validBoardName(m.board))
    return refuse(c, msg::PostScore::kId, net::Refusal::LimitReached, "a board name is letters, digits and _");
  if (c.nickname.empty())
    return refuse(c, msg::PostScore::kId, net::Refusal::UnknownPlayer, "a score needs the player's nickname");
  // Improved and Kept leave the switch and go on to send the board; the other two outcomes return
  // before that.
  switch (boards->post(c.appId, m.board, c.nickname, m.score, config.maxBoards)) {
    case Leaderboards::Posted::Improved:
      info("leaderboard '{}': {} scored {} ({})", m.board, c.nickname, m.score, c.label());
      break;
    case Leaderboards::Posted::Kept: break;
    case Leaderboards::Posted::TooManyBoards:
      return refuse(c, msg::PostScore::kId, net::Refusal::LimitReached, "too many leaderboards");
    case Leaderboards::Posted::Failed:
      log(LogLevel::Error, fmt::format("leaderboard '{}': the score of {} was not stored: {}", m.board, c.label(),
                                       boards->lastError()));
      return;
  }
  sendLeaderboard(c, m.board, 20);
}

void Server::Core::handleGetLeaderboard(Client& c, const msg::GetLeaderboard& m) {
  if (!leaderboardAllowed(c)) return;
  if (!validBoardName(m.board))
    return refuse(c, msg::GetLeaderboard::kId, net::Refusal::LimitReached, "a board name is letters, digits and _");
  sendLeaderboard(c, m.board, m.count);
}

void Server::Core::sendLeaderboard(Client& c, const std::string& board, int count) {
  msg::Leaderboard out;
  out.board = board;
  // The lower bound matters too: SQLite reads a negative LIMIT as no limit, so a count of -1 would
  // fetch the whole board instead of one row.
  for (BoardEntry& e : boards->top(c.appId, board, std::clamp(count, 1, net::limits::kBoardRows)))
    out.entries.push_back(msg::LeaderboardEntry{e.rank, std::move(e.name), e.score});
  // Looked up apart from the rows above, so a player placed below the last row sent still learns
  // their rank.
  if (!c.nickname.empty()) {
    const BoardEntry own = boards->find(c.appId, board, c.nickname);
    out.ownRank = own.rank;
    out.ownScore = own.score;
  }
  send(c, out);
}

}  // namespace bh::server
