/*
 * Checks how Camera converts between screen pixels, rays and world points, and which camera counts
 * as the main one. The numbers assume a 1920 x 1080 screen with y growing upwards and a default
 * vertical field of view of 60 degrees. Cameras are made on game objects, so position and rotation
 * come from the transform.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "render/Camera.h"

using namespace eng;

namespace {

class CameraTest : public EngineTest {
protected:
    // The default pose lines the camera's axes up with the world's, so expected directions can be
    // written as plain world axes.
    Camera* MakeCamera(const std::string& name, Vec3 position = Vec3(0.0f), Quat rotation = QuatIdentity) {
        GameObject* go = CreateGameObject(name);
        go->GetTransform().SetPositionAndRotation(position, rotation);
        return go->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraTest, TheScreenCentreLooksAlongForwardAndUpIsUp) {
    Camera* camera = MakeCamera("Eye");
    const Ray centre = camera->ScreenPointToRay({960.0f, 540.0f});
    ExpectVecNear(centre.direction, VecForward);
    // Rays start on the near plane, not at the camera's position.
    ExpectVecNear(centre.origin, {0.0f, 0.0f, camera->nearClipPlane});

    // The top edge of the screen is half the vertical field of view above the centre.
    const Ray top = camera->ScreenPointToRay({960.0f, 1080.0f});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
    const Ray right = camera->ScreenPointToRay({1920.0f, 540.0f});
    EXPECT_GT(right.direction.x, 0.0f);
    // Half the width is tan(30) * 16 / 9, about 1.026 per unit of depth; the aspect scales the
    // tangent, not the angle.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 1920.0f / 1080.0f, 1e-4f);

    const Vec3 above = camera->WorldToScreenPoint({0.0f, 1.0f, 5.0f});
    EXPECT_NEAR(above.x, 960.0f, 1e-2f);
    EXPECT_GT(above.y, 540.0f);
    // The third component is the distance along the view direction in world units, not a 0 to 1
    // depth.
    EXPECT_NEAR(above.z, 5.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Camera* camera = MakeCamera("Eye", {1.0f, 1.6f, -2.0f}, Euler(20.0f, -35.0f, 5.0f));
    camera->fieldOfView = 50.0f;
    const Vec2 pixels[] = {{0, 0}, {1920, 1080}, {300, 900}, {1500, 200}, {960, 540}};
    for (Vec2 pixel : pixels) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        for (float distance : {0.5f, 3.0f, 40.0f}) {
            const Vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(screen.x, pixel.x, 0.05f);
            EXPECT_NEAR(screen.y, pixel.y, 0.05f);
            // The tolerance grows with distance as float error does: 0.0015 at 0.5, 0.041 at 40.
            ExpectVecNear(camera->ScreenToWorldPoint(screen), ray.GetPoint(distance), 1e-3f * (1.0f + distance));
        }
    }
}

TEST_F(CameraTest, AViewportMapsIntoItsPartOfTheScreen) {
    Camera* camera = MakeCamera("Inset");
    // Fractions of the screen as x, y, width, height: 0.5 * 1920 = 960 and 0.5 * 1080 = 540.
    camera->viewportRect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(camera->PixelRect(), Vec4(960.0f, 0.0f, 960.0f, 540.0f));
    EXPECT_NEAR(camera->Aspect(), 16.0f / 9.0f, 1e-5f);
    const Vec3 centre = camera->WorldToScreenPoint({0.0f, 0.0f, 2.0f});
    // The middle of the inset: 960 + 960 / 2 = 1440 across and 540 / 2 = 270 up.
    EXPECT_NEAR(centre.x, 1440.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 270.0f, 1e-2f);
    ExpectVecNear(camera->ScreenPointToRay({1440.0f, 270.0f}).direction, VecForward);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("Overview");
    Camera* tagged = MakeCamera("Player");
    EXPECT_EQ(Camera::Main(), first);
    tagged->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    // The tag survives copying.
    GameObject* copy = Instantiate(tagged->GetGameObject());
    // Disabled cameras are passed over even when tagged. The copy was made before this, while its
    // source was still enabled.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), copy->GetComponent<Camera>());
    copy->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
}
