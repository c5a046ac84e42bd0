#pragma once
// The car record of a run started outside the garage: a car with its saved look.
struct Car;
struct CarColorPaint;
struct CarLight;
struct CarPaint;
struct CarWheel;
struct CarSign;

class CarRuntimeUploader {
 public:
  // A new CarBus for the car and its saved look into the run record; with `save` the car also becomes
  // the player's last car.
  static void UploadCarToBus(const Car& car, bool save);

  // The option of each saved choice, with its default; nothing when the option list lacks it.
  static const CarColorPaint* GetPaint(const Car& car);
  static const CarLight* GetNeon(const Car& car);
  static const CarPaint* GetDecal(const Car& car);
  static const CarWheel* GetWheels(const Car& car);
  static const CarSign* GetSign(const Car& car);
};
