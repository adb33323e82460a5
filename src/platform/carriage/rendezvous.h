// Where the two programs meet: a directory only the user can open, holding
// one listening socket per program, and the check that whoever connects
// runs as the same user.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace carriage {

// The terminology program listens here; every editor listens on its own
// name for the program's announcement.
inline constexpr char kPeerSocketName[] = "vandelix.sock";
inline constexpr char kEditorSocketPrefix[] = "editor-";
// "editor-<process id>.sock"
std::string EditorSocketName();

// $XDG_RUNTIME_DIR/corvane, else the run folder in the program directory
// ($CORVANE_HOME/run, else ~/.local/share/corvane/run).
std::string RendezvousDirFromEnvironment();

// Makes the directory (mode 0700) when it is missing, then checks it: a
// real directory (no link), owned by the user, open to nobody else. On
// refusal returns false and says why; a wrong directory is never changed.
bool OpenRendezvous(const std::string& dir, std::string* why);

// Whether a peer with that user id may talk to us. The user id travels
// with every connection (SO_PEERCRED).
bool PeerAllowed(uid_t peer, uid_t own);
// The user id of the connected socket's peer; false when it cannot be had.
bool PeerUid(int fd, uid_t* uid);

// A listening socket of that name in the directory; a stale socket file
// left by a program that ended is replaced, a live one is not. -1 on
// failure (why says it).
int ListenIn(const std::string& dir, const std::string& name, std::string* why);
// A connected socket to that name in the directory, -1 when none listens.
int ConnectIn(const std::string& dir, const std::string& name, std::string* why);
// The names in the directory that start with prefix and end in ".sock".
std::vector<std::string> SocketsIn(const std::string& dir, const std::string& prefix);

}  // namespace carriage
