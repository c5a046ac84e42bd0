#pragma once
// The built-in radio's music, synthesised: four short pieces of the game's own (drums, bass, pads and a
// lead over a chord loop, each with its tempo, key and sound), the same samples on every machine, and two
// shorter demo pieces that stand in for a player's own MP3 files.
//
//   radiosynth --radio FOLDER      the four radio clips as OGG files (assets/audio/music)
//   radiosynth --own FOLDER        the two demo pieces as MP3 files (a "vlradio" folder)
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace RadioSynth {

inline constexpr int kRate = 22050;

struct Piece {
  std::string file;  // written as
  std::string title;
};
// The radio's four, in SoundsContainer's order, and the two demos.
const std::vector<Piece>& RadioPieces();
const std::vector<Piece>& OwnPieces();

// A radio piece (index into RadioPieces) or a demo (index into OwnPieces), mono at kRate.
std::shared_ptr<engine::AudioClip> Radio(std::size_t index);
std::shared_ptr<engine::AudioClip> Own(std::size_t index);

// Writes the four radio clips (OGG) or the two demos (MP3) into the folder, made when missing. False,
// with a warning, when a file cannot be written.
bool WriteRadio(const std::string& folder);
bool WriteOwn(const std::string& folder);

int Main(const std::vector<std::string>& args);

}  // namespace RadioSynth
