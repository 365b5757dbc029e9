#pragma once
// Slider: a value between minValue and maxValue (0..1 by default) that a pointer drags and Move steps (by a
// tenth of the range along the slider's axis). Setting it with SetValue notifies `onValueChanged` when the
// value changed; SetValueWithoutNotify changes it silently (for code that loads a value it already knows).
// The fill and handle rectangles follow the value through their anchors.
#include "engine/core/Event.h"
#include "engine/ui/AxisControl.h"

namespace engine {

class Slider : public AxisControl {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<UIRect> fillRect;    ///< stretched from the start to the value
    Ref<UIRect> handleRect;  ///< placed at the value
    /// Raised with the new value whenever SetValue, a drag or Move changes it.
    Event<float> onValueChanged;

    /// The value, in minValue..maxValue. The setters may run anywhere, also inside physics callbacks.
    float value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(n)); }

    void OnEnable() override;

protected:
    void SetFromTravel(float pos, float length) override;
    void Step(float sign) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();

    float m_Value = 0;
    REFLECT_TYPE(Slider)
};

}  // namespace engine
