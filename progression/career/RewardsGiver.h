#pragma once
// Grants again, at each menu start, the career rewards that the login found opened but not owned.
class RewardsGiver {
 public:
  RewardsGiver();
};
