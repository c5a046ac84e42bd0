#pragma once
// The two dialogs of the server client's failures: the connection dialog while the game starts (its
// button sends the login again) and the update dialog for status 406.
class ConnectionErrorHandler {
 public:
  static void LoginFailed();
  static void TryToLoginAgain();
  static void GameNeedsUpdate();
  static void OpenGameStorePage();
};
