#include "vehicle/camera/SteeringSlider.h"

engine::Ptr<SteeringSlider> SteeringSlider::Instance;
