#pragma once
// What the match HUD's leave button needs of the match's network
// controller: leaving the running game. The network controller (on the
// object tagged "Controller") implements this interface.
namespace bh {

class LeaveGameTarget {
 public:
  virtual ~LeaveGameTarget() = default;
  virtual void LeaveGame() = 0;
};

}  // namespace bh
