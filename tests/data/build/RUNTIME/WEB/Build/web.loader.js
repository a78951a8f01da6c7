function createUnityInstance() {}
