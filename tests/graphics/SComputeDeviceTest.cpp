/*
 * Pins down how the compute classes behave when there is no device to run on. Creating the device
 * fails, and everything built on it must then refuse or do nothing, without crashing and without
 * leaving stale state behind. The tests therefore set fields to telling values first and look
 * afterwards at whether they were reset or left alone.
 */
#include "graphics/SComputeDevice.h"

#include <gtest/gtest.h>

#include "core/io/SMem.h"
#include "graphics/SComputeList.h"
#include "graphics/SComputeResult.h"
#include "graphics/SComputeSRV.h"
#include "graphics/SComputeShader.h"
#include "graphics/SComputeUAV.h"

namespace {

// There is no compute device: everything gives the answer of a layer without
// one, and the jobs run on the processor.
TEST(SComputeDevice, CreationFailsAndHoldsNothing) {
    SComputeDevice device;
    // A value other than 0, so that the check below shows Create resetting it even though it
    // fails.
    device.budget = 5;
    EXPECT_FALSE(device.Create());
    EXPECT_FALSE(device.HasDevice());
    EXPECT_EQ(device.builtin, nullptr);
    EXPECT_EQ(device.budget, 0);
}

TEST(SComputeDevice, ShadersAreRefusedWithoutADevice) {
    SComputeDevice device;
    device.Create();
    // A well-formed resource: "CS", groups 16 x 16 x 1, kinds 5, 2, 3, no code.
    const uint8_t resource[] = {'C', 'S', 16, 0, 16, 0, 1, 0, 3, 5, 2, 3, 0, 0, 0, 0};
    SMem stream;
    stream.Write(resource, int(sizeof resource));
    // Goes back to the start so that the resource can be read from its first byte; otherwise a
    // refusal might come merely from reading at the end.
    stream.Rewind();
    SComputeShader shader;
    // Leftovers of an earlier shader, which a failed Create must clear away.
    shader.kinds = {1, 2};
    shader.groupX = 16;
    EXPECT_FALSE(SComputeShader::Create(&shader, &device, &stream));
    EXPECT_FALSE(SComputeShader::Create(&shader, nullptr, &stream));
    EXPECT_TRUE(shader.kinds.empty());
    EXPECT_EQ(shader.groupX, 0);
    EXPECT_EQ(shader.device, nullptr);
}

TEST(SComputeDevice, ListsAndBuffersGiveTheirAnswersWithoutADevice) {
    SComputeDevice device;
    device.Create();
    SComputeList list;
    list.device = &device;
    // Starts at 0, so that a binding which counted on would show as 1.
    list.nextParameter = 0;
    SComputeShader shader;
    list.currentShader = &shader;
    SComputeSRV input;
    SComputeUAV output;
    SComputeResult result;
    EXPECT_FALSE(input.Create(&device));
    EXPECT_FALSE(output.Create(&device));
    EXPECT_FALSE(result.Create(&device, 16, 4));
    // Failed creations must not charge anything to the device's budget.
    EXPECT_EQ(device.budget, 0);
    EXPECT_EQ(result.size, 0);
    EXPECT_EQ(list.TransitionResource(&output, 0x8), 0);
    list.BindResource(&output);
    EXPECT_EQ(list.nextParameter, 0);
    // Has no result to check: together with Wait below, it must simply return.
    list.Dispatch(100, 50);
    const uint8_t bytes[4] = {};
    EXPECT_FALSE(input.Upload(&list, bytes, 4));
    EXPECT_FALSE(output.DispatchBuiltin(&list));
    EXPECT_FALSE(result.ReadBack(&list, &output));
    EXPECT_FALSE(list.Execute());
    list.Wait();
    // Release drops the pointer to the current shader and sets nextParameter to -1. The shader
    // lives on this function's stack, so the list must not delete it.
    list.Release();
    EXPECT_EQ(list.nextParameter, -1);
    EXPECT_EQ(list.currentShader, nullptr);
}

} // namespace
