#pragma once
// Kinds and records of the platform layer: platform and login kinds, callbacks, and the records the
// social-network operations pass.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/codecs/Fields.h"

enum class platformType { editor = 0, steam = 1, mobile = 6, web = 7 };
const char* platformTypeName(platformType t);

// The social network or login kind.
enum class snType { steam = 1, vk = 2, ok = 3, fb = 4, mm = 5, gpg = 6, mobile = 7, ios = 8, apple = 9, html5 = 10 };

struct FriendRecord;
using VoidCallback = std::function<void()>;
using IntCallback = std::function<void(int)>;
using FriendCallback = std::function<void(const std::vector<FriendRecord>&)>;

struct FriendRecord {
  int id = 0;
  std::string uid, name, curchar, avatarUrl;
  int level = 0;
  engine::Ptr<engine::Object> tx;  // the avatar texture, when loaded
  int friendType = 0;
  bool chatOnline = false;
  bool _online = false;
  bool play = false;

  bool online() const { return _online || chatOnline; }
  void setOnline(bool v) { _online = v; }
};

struct ViralEvent {
  int gold = 20;
  int state = 0;  // one bit per done task
};

struct SocialQuest {
  std::string money, gold;
  std::vector<std::pair<int, int>> bonus;
};

struct SnMissionDesc {
  int id = 0;
  std::string name, url;
};

// The viral configuration asset (resource "SN/base").
struct SNViral {
  std::vector<std::string> rank, weapon, item, spec, skin, hat;
  std::string mission_passed;
  std::string group_url, inviteImage, rankTable;  // defaults from the settings "platform.*"
  SNViral();
  template <class V>
  void fields(V& v) {
    v("rank", rank); v("weapon", weapon); v("item", item); v("spec", spec); v("skin", skin); v("hat", hat);
    v("mission_passed", mission_passed); v("group_url", group_url); v("inviteImage", inviteImage);
    v("rankTable", rankTable);
  }
};

struct SNCfg {
  std::string androidGameId;  // nothing reads it
  template <class V>
  void fields(V& v) { v("androidGameId", androidGameId); }
};
