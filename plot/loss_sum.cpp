#include "loss_sum.h"

#include <cmath>

void LossSum::Append(const LossSum& later)
{
    if (later.m_loss.compared == 0)
        return;
    if (m_loss.compared == 0 || later.m_loss.largest > m_loss.largest || std::isnan(m_loss.largest)) {
        m_loss.largest = later.m_loss.largest;
        m_loss.largestAtX = later.m_loss.largestAtX;
        m_loss.largestAtY = later.m_loss.largestAtY;
    }
    m_loss.kept += later.m_loss.kept;
    m_loss.compared += later.m_loss.compared;
    // Both sums in the same scale: an unscaled one scaled down, as one pass
    // scales its sum once it meets a huge difference.
    double added = later.m_sumOfSquares;
    if (later.m_scaled && !m_scaled) {
        TurnScaled();
    } else if (m_scaled && !later.m_scaled) {
        added = ScaledDown(added);
    }
    m_sumOfSquares += added;
}

ThinningLoss LossSum::Result(int every) const
{
    ThinningLoss loss = m_loss;
    loss.every = every;
    if (loss.compared == 0)
        return loss;
    const auto compared = static_cast<double>(loss.compared);
    loss.rms = std::sqrt(m_sumOfSquares / compared) * (m_scaled ? kUp : 1);
    return loss;
}
