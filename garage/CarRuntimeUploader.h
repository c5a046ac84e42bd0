#pragma once
// The car record of a run started outside the garage: a car with its saved look, and the car for a
// track's letter.
struct Car;
struct CarBus;
struct CarColorPaint;
struct CarLight;
struct CarPaint;
struct CarWheel;
struct CarSign;
enum class CarRatingLetter;
enum class TuneType;

class CarRuntimeUploader {
 public:
  // A new CarBus for the car and its saved look into the run record; with `save` the car also becomes
  // the player's last car.
  static void UploadCarToBus(const Car& car, bool save);
  // The garage's applied car when its letter is `cls` (or `cls` is ALL), else the car CarFinder finds
  // for the letter; its record goes into the run record and becomes the last car. Nothing ("Cant
  // upload null car" in the log, the run record kept) when there is none.
  static Car* UploadCarOfClassToBus(CarRatingLetter cls);

  // The car's saved look (or each kind's default) into a car record: wheels, body colours, decal,
  // neon and sign.
  static void WriteLook(const Car& car, CarBus& bus);

  // The option of each saved choice. A choice never made, or one outside its list (stored settings
  // are outside data; a miss is logged), gives the kind's default: the car's default colour, its first
  // decal, the first neon, wheels and sign. Nothing when the option list lacks even that.
  static const CarColorPaint* GetPaint(const Car& car);
  static const CarLight* GetNeon(const Car& car);
  static const CarPaint* GetDecal(const Car& car);
  static const CarWheel* GetWheels(const Car& car);
  static const CarSign* GetSign(const Car& car);

  // Where the car's saved choice of a kind sits: in the kind's option list, and for the decal in the
  // car's own Paints. A choice never made, or one outside its list (logged), gives the kind's default;
  // a saved decal the car does not carry gives its first paint.
  static int SavedChoice(const Car& car, TuneType type);
};
